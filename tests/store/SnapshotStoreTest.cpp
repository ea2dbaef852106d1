#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>

#include "platform/DateTimeText.h"
#include "platform/FileLock.h"
#include "store/SnapName.h"
#include "store/SnapshotStore.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::ReadAll;
using quorin::test::TempDir;

TEST(SnapName, EncodeDecodeTable) {
    struct Case {
        const char *text, *stem, *display;
    };
    const Case cases[] = {
        {"23/07/2006 15:13:10", "23-07-2006 15#13#10", "23/07/2006 15:13:10"},
        {"05/03/2005", "05-03-2005", "05/03/2005"},                             // midnight
        {"23.07.2006 15:13:10", "23-07-2006 15#13#10", "23/07/2006 15:13:10"},  // dotted dates come back slashed
        {"2006-07-23 15:13", "2006-07-23 15#13", "2006/07/23 15:13"},           // a dash of the text becomes "/"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeSnapName(c.text), c.stem);
        EXPECT_EQ(DecodeSnapName(c.stem), c.display);
        EXPECT_EQ(EncodeSnapName(DecodeSnapName(c.stem)), c.stem);
    }
}

TEST(SnapshotStore, SortIsOldestFirstStableWithUnparsableNamesFirst) {
    std::vector<SnapshotEntry> rows = {
        {"02/01/2006 00:00:01", "c"}, {"backup", "x"},   {"01/01/2006", "a"},          {"02/01/2006 00:00:01", "d"},
        {"31/12/2005 23:59:59", "z"}, {"old copy", "y"}, {"01/02/2005 10:00:00", "e"},  // day first: 1 February, before
                                                                                        // 31 December
    };
    SortSnapshots(rows);
    std::vector<std::string> order;
    for (const auto& r : rows) order.push_back(r.comment);
    EXPECT_EQ(order, (std::vector<std::string>{"x", "y", "e", "z", "a", "c", "d"}));
}

TEST(SnapshotStore, ListsSnapshotsWithCommentsAndIgnoresOtherFiles) {
    TempDir dir;
    SnapshotStore store(dir / "Data");
    EXPECT_FALSE(store.HasSnapshots('D'));
    EXPECT_FALSE(std::filesystem::exists(dir / "Data" / "D"));  // only List makes the folder
    EXPECT_TRUE(store.List('D')->empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Data" / "D"));

    dir.write("Data/D/01-01-2006.cmt", "first line\r\nsecond line\r\n");
    dir.write("Data/D/02-01-2006 10#00#00.cmt", "");  // empty comment file: empty comment
    dir.write("Data/D/03-01-2006 10#00#00.tmp", "");  // unfinished: never listed
    dir.write("Data/D/tempcomp.tmp", "");
    dir.write("Data/D/.hidden.mdb", "");
    std::filesystem::create_directories(dir / "Data" / "D" / "folder.mdb");
    EXPECT_FALSE(store.HasSnapshots('D'));  // nothing above but the names List passes over

    dir.write("Data/D/02-01-2006 10#00#00.mdb", "");
    dir.write("Data/D/01-01-2006.mdb", "");
    EXPECT_TRUE(store.HasSnapshots('D'));  // empty files: the names alone count
    const auto rows = store.List('D').value();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].displayName, "01/01/2006");
    EXPECT_EQ(rows[0].comment, "first line");
    EXPECT_EQ(rows[1].displayName, "02/01/2006 10:00:00");
    EXPECT_EQ(rows[1].comment, "");
}

TEST(SnapshotStore, CommentsAndDeleting) {
    TempDir dir;
    SnapshotStore store(dir / "Data");
    dir.write("Data/C/01-01-2006 10#00#00.mdb", "");
    dir.write("Data/C/02-01-2006 10#00#00.mdb", "");
    ASSERT_TRUE(store.WriteComment('C', "01/01/2006 10:00:00", "Before the update"));
    EXPECT_EQ(ReadAll(dir / "Data/C/01-01-2006 10#00#00.cmt"), "Before the update\r\n");
    EXPECT_EQ(store.ReadComment('C', "01/01/2006 10:00:00"), "Before the update");

    ASSERT_TRUE(store.WriteComment('C', "01/01/2006 10:00:00", ""));
    EXPECT_FALSE(std::filesystem::exists(dir / "Data/C/01-01-2006 10#00#00.cmt"));

    ASSERT_TRUE(store.WriteComment('C', "02/01/2006 10:00:00", "keep"));
    ASSERT_TRUE(store.Delete('C', "02/01/2006 10:00:00"));
    ASSERT_TRUE(store.Delete('C', "01/01/2006 10:00:00"));  // no comment: only the .mdb goes
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Data/C"));
}

// A same-second scan moves on by a second past a finished SnapShot and past a running one's file.
TEST(SnapshotStore, ReserveStemClaimsAFreshTmpAndNeverTakesATakenName) {
    TempDir dir;
    SnapshotStore store(dir / "Data");
    ASSERT_TRUE(store.EnsureDriveFolder('C'));
    const std::time_t moment = 1700000000;
    const auto stemAt = [&](int later) { return EncodeSnapName(FormatDateTimeText(LocalDateTime(moment + later))); };
    EXPECT_EQ(store.ReserveStem('C', moment).value(), stemAt(0));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Data/C" / (stemAt(0) + ".tmp")));
    dir.write("Data/C/" + stemAt(1) + ".mdb", "");
    EXPECT_EQ(store.ReserveStem('C', moment).value(), stemAt(2));
}

// What killed runs left goes; the result file a report shows stays.
TEST(SnapshotStore, RemoveLeftoversSparesTheShownResult) {
    TempDir dir;
    SnapshotStore store(dir / "Data");
    dir.write("Data/C/01-01-2006 10#00#00.tmp", "x");
    dir.write("Data/C/tempcomp-0123456789abcdef.tmp", "x");
    dir.write("Data/C/tempcomp.tmp", "x");
    dir.write("Data/C/01-01-2006 10#00#00.mdb", "kept");
    dir.write("Data/C/01-01-2006 10#00#00.cmt", "kept");
    {
        auto shown = FileLock::Share(store.ResultPath('C'));
        ASSERT_TRUE(shown) << shown.message();
        ASSERT_TRUE(store.RemoveLeftovers('C'));
        EXPECT_TRUE(std::filesystem::exists(store.ResultPath('C')));
    }
    ASSERT_TRUE(store.RemoveLeftovers('C'));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir / "Data/C"))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"01-01-2006 10#00#00.cmt", "01-01-2006 10#00#00.mdb"}));
}

// Private results in their own folder: those of killed runs go, by a run that starts or by the
// clean-up of leftovers, only while no run uses any (one that does may be writing its own).
TEST(SnapshotStore, DeadPrivateResultsGoOnlyWhileNoRunUsesAny) {
    TempDir dir;
    SnapshotStore store(dir / "Data", dir / "cache");
    ASSERT_TRUE(store.EnsureDriveFolder('C'));
    const auto dead = dir / "cache/C/tempcomp-00000000deadbeef.tmp";
    {
        auto running = store.UsePrivateResults('C');
        ASSERT_TRUE(running) << running.message();
        dir.write("cache/C/tempcomp-00000000deadbeef.tmp", "x");
        ASSERT_TRUE(store.RemoveLeftovers('C'));
        EXPECT_TRUE(std::filesystem::exists(dead));
        auto another = store.UsePrivateResults('C');
        ASSERT_TRUE(another) << another.message();
        EXPECT_TRUE(std::filesystem::exists(dead));
    }
    ASSERT_TRUE(store.RemoveLeftovers('C'));
    EXPECT_FALSE(std::filesystem::exists(dead));

    dir.write("cache/C/tempcomp-00000000deadbeef.tmp", "x");
    auto alone = store.UsePrivateResults('C');
    ASSERT_TRUE(alone) << alone.message();
    EXPECT_FALSE(std::filesystem::exists(dead));
    // Held shared once it has cleaned: a second run joins it.
    auto joined = store.UsePrivateResults('C');
    EXPECT_TRUE(joined) << joined.message();
}

TEST(SnapshotStore, CommentIsReadOnlyFromARegularFileAndNeverBlocks) {
    TempDir dir;
    SnapshotStore store(dir / "Data");
    dir.write("Data/C/01-01-2006.mdb", "");
    dir.write("Data/C/02-01-2006.mdb", "");
    dir.write("Data/C/03-01-2006.mdb", "");
    dir.write("Data/C/elsewhere.txt", "linked text\r\n");
    // A FIFO without a writer would hang a plain open; a link to a device would never end.
    ASSERT_EQ(::mkfifo((dir / "Data/C/01-01-2006.cmt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "Data/C/02-01-2006.cmt");
    std::filesystem::create_symlink(dir / "Data/C/elsewhere.txt", dir / "Data/C/03-01-2006.cmt");
    const auto rows = store.List('C').value();
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) EXPECT_EQ(row.comment, "") << row.displayName;
}

TEST(SnapshotStore, CommentRoundTripIsExactUpToTheBoundAndRefusedBeyond) {
    TempDir dir;
    SnapshotStore store(dir / "Data");
    dir.write("Data/C/01-01-2006.mdb", "");
    const std::string longest(kMaxCommentBytes, 'x');
    ASSERT_TRUE(store.WriteComment('C', "01/01/2006", longest));
    EXPECT_EQ(store.ReadComment('C', "01/01/2006"), longest);

    const Status refused = store.WriteComment('C', "01/01/2006", longest + "y");
    EXPECT_EQ(refused.code(), StatusCode::BadRequest);
    EXPECT_EQ(store.ReadComment('C', "01/01/2006"), longest);  // the old comment stays

    // A longer first line written by something else is cut at a character boundary.
    dir.write("Data/C/01-01-2006.cmt", std::string(kMaxCommentBytes - 1, 'x') + "\xc3\xa9" + "tail\r\nsecond\r\n");
    EXPECT_EQ(store.ReadComment('C', "01/01/2006"), std::string(kMaxCommentBytes - 1, 'x'));
}
