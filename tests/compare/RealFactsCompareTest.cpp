// Comparisons of SnapShots that record the real facts (format 2): files pair by their bytes and
// every modification is told from numbers, never from texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "platform/Sqlite.h"
#include "store/SnapshotWriter2.h"
#include "tests/compare/CompareHarness.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// 01/01/2026 10:00:00 UTC.
constexpr std::int64_t kSecond = 1'000'000'000;
// kT is in nanoseconds, the unit of mtimeNs and ctimeNs, while kOlderUtc and kNewerUtc are in
// seconds.
constexpr std::int64_t kT = 1'767'261'600 * kSecond;
// The moments the harness's SnapShot names stand for, in UTC.
constexpr std::int64_t kOlderUtc = 1'772'355'600;
// kNewerUtc is later than kOlderUtc, so the recorded moments order the two SnapShots as kOlder
// then kNewer.
constexpr std::int64_t kNewerUtc = 1'772'476'205;

// Builds the facts of a regular file with mode rw-r--r--, uid and gid 1000, inode 7, one link and
// both times at kT. change runs last, so a case alters only what it tests, e.g. size 2 and mtimeNs
// = kT + kSecond.
FileFacts F(std::string_view name, std::int64_t size = 1, const std::function<void(FileFacts&)>& change = {}) {
    FileFacts f;
    f.name = name;
    f.size = size;
    f.mtimeNs = f.ctimeNs = kT;
    f.mode = 0100644;
    f.uid = f.gid = 1000;
    f.ino = 7;
    f.links = 1;
    if (change) change(f);
    return f;
}

// One folder of a SnapShot. rel is its path below the recorded root and is empty for the root
// itself.
struct Dir {
    std::string rel;
    std::vector<FileFacts> files;
};

// Writes a format 2 SnapShot of drive C rooted at /mnt/c, first removing any file of that name so
// a harness can rewrite it. Folders are added in the order given, each followed by its files, and
// Finish records utc in zone.
void WriteFacts(const SnapshotStore& store, const std::string& name, std::int64_t utc, const std::vector<Dir>& dirs,
                const std::string& zone = "UTC") {
    const std::filesystem::path path = store.SnapshotPath('C', name);
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    auto writer = SnapshotWriter2::Create(path, 'C', "/mnt/c");
    ASSERT_TRUE(writer) << writer.message();
    for (const Dir& dir : dirs) {
        const std::int64_t id = (*writer)->AddFolder(dir.rel);
        for (const FileFacts& f : dir.files) ASSERT_TRUE((*writer)->AddFile(id, f));
    }
    ASSERT_TRUE((*writer)->Finish(MadeRecord{utc, zone, "2.0.0"}));
}

// Dates read in one zone and with the separators of the C locale, whatever the machine's.
class RealFactsCompare : public ::testing::Test {
protected:
    // TZ is saved and set to UTC, so times such as kT print as the expected texts; tzset makes the
    // C library take the change at once.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Restores TZ as it was, or unsets it if it was unset, so later tests do not inherit UTC.
    void TearDown() override {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> savedTz_;
};

// modified keeps each path and text in order, repeats included. added and deleted are sets, so the
// report's order of them does not matter, and the defaulted == compares all three.
struct ChangeSet {
    std::vector<Modified> modified;
    std::set<std::string> added, deleted;
    bool operator==(const ChangeSet&) const = default;
};

// What the merge found: moves are paired after it, from its rows, unless a test asks for them.
ChangeSet Compared(CompareHarness& h, const std::string& first = kOlder, const std::string& second = kNewer) {
    // MovedFiles is set to 0 only when no test set it, so renames stay as added and deleted rows
    // unless a test asks otherwise.
    if (h.settings.ReadSetting("Settings", "MovedFiles", "").empty())
        h.settings.WriteSetting("Settings", "MovedFiles", "0");
    const CompareOutcome outcome = h.Run(first, second);
    EXPECT_EQ(outcome.kind, CompareOutcome::Completed) << outcome.message;
    // On a failed run an empty set comes back, and the comparison with the expected set then fails
    // as well.
    if (outcome.kind != CompareOutcome::Completed) return {};
    return {h.report().modified, h.report().newFiles, h.report().deletedFiles};
}

// Lets gtest print a ChangeSet when EXPECT_EQ fails: one line per change, marked * for modified, +
// for added and - for deleted.
std::ostream& operator<<(std::ostream& out, const ChangeSet& set) {
    for (const auto& [path, text] : set.modified) out << "* " << path << " " << text << "\n";
    for (const auto& path : set.added) out << "+ " << path << "\n";
    for (const auto& path : set.deleted) out << "- " << path << "\n";
    return out;
}

}  // namespace

TEST_F(RealFactsCompare, EachKindOfChangeInOneFolder) {
    // Two fingerprints of 32 bytes each that differ in every byte.
    const std::string sha1(32, '\x01'), sha2(32, '\x02');
    struct Case {
        const char* what;
        std::vector<FileFacts> older, newer;
        ChangeSet expected;
        // The StatusChanges setting to write; nullptr leaves it unset, which keeps status-only
        // changes out of the report.
        const char* statusChanges = nullptr;
    };
    // Readme and README are different names, so one is deleted and the other added, both shown in
    // the stored form C:\README. In the swapped pair, each name is compared with its own older
    // facts, so both a and b are modified.
    const std::vector<Case> cases = {
        {"a name that changed case only is another file, paired by bytes",
         {F("Readme")},
         {F("README")},
         {{}, {"C:\\README"}, {"C:\\README"}}},
        {"two files swapped",
         {F("a", 1, [](FileFacts& f) { f.ino = 1; }), F("b", 2,
                                                        [](FileFacts& f) {
                                                            f.ino = 2;
                                                            f.mtimeNs = kT + kSecond;
                                                        })},
         {F("a", 2,
            [](FileFacts& f) {
                f.ino = 2;
                f.mtimeNs = kT + kSecond;
            }),
          F("b", 1, [](FileFacts& f) { f.ino = 1; })},
         {{{"C:\\A", "Size changed from 1 byte to 2 bytes"},
           {"C:\\A", "File last modified changed from 01/01/2026 10:00:00 to 01/01/2026 10:00:01"},
           {"C:\\B", "Size changed from 2 bytes to 1 byte"},
           {"C:\\B", "File last modified changed from 01/01/2026 10:00:01 to 01/01/2026 10:00:00"}},
          {},
          {}}},
        {"a link retargeted, same length",
         {F("l", 4,
            [](FileFacts& f) {
                // 0120777 is a symbolic link. The length stays 4, so only the target tells the
                // change.
                f.mode = 0120777;
                f.target = "aaaa";
            })},
         {F("l", 4,
            [](FileFacts& f) {
                f.mode = 0120777;
                f.target = "bbbb";
            })},
         {{{"C:\\L", "Link target changed from aaaa to bbbb"}}, {}, {}}},
        {"a rewrite within the same second shows milliseconds",
         {F("f", 1, [](FileFacts& f) { f.mtimeNs = kT + 100'000'000; })},
         {F("f", 1, [](FileFacts& f) { f.mtimeNs = kT + 900'000'001; })},
         {{{"C:\\F", "File last modified changed from 01/01/2026 10:00:00.100 to 01/01/2026 10:00:00.900"}}, {}, {}}},
        {"a rewrite within one millisecond shows as many digits as tell the two apart",
         {F("f", 1, [](FileFacts& f) { f.mtimeNs = kT + 100'000'001; })},
         {F("f", 1, [](FileFacts& f) { f.mtimeNs = kT + 100'000'002; })},
         {{{"C:\\F", "File last modified changed from 01/01/2026 10:00:00.100000001 to 01/01/2026 10:00:00.100000002"}},
          {},
          {}}},
        {"chmod and chown",
         {F("f")},
         {F("f", 1,
            [](FileFacts& f) {
                // 0100600 drops the group and others' read bits, printed rw-------. uid 0 prints
                // as root, while gid 1000 prints as its number.
                f.mode = 0100600;
                f.uid = 0;
            })},
         {{{"C:\\F", "Permissions changed from rw-r--r-- to rw-------"},
           {"C:\\F", "Owner changed from 1000:1000 to root:1000"}},
          {},
          {}}},
        {"a file replaced by a link",
         {F("f")},
         {F("f", 1,
            [](FileFacts& f) {
                // A change of type is told alone: the new mode and target give no texts of their
                // own.
                f.mode = 0120777;
                f.target = "x";
            })},
         {{{"C:\\F", "Type changed from file to link"}}, {}, {}}},
        {"status alone moved, not asked for",
         {F("f")},
         {F("f", 1, [](FileFacts& f) { f.ctimeNs = kT + 5 * kSecond; })},
         {}},
        {"status alone moved, asked for",
         {F("f")},
         {F("f", 1, [](FileFacts& f) { f.ctimeNs = kT + 5 * kSecond; })},
         {{{"C:\\F", "Status changed from 01/01/2026 10:00:00 to 01/01/2026 10:00:05"}}, {}, {}},
         "1"},
        {"a new link moves the status too: only the links are told",
         {F("f")},
         {F("f", 1,
            [](FileFacts& f) {
                // The link count and the status time both move, and only the links are told, even
                // with status changes asked for.
                f.links = 2;
                f.ctimeNs = kT + 5 * kSecond;
            })},
         {{{"C:\\F", "Links changed from 1 to 2"}}, {}, {}},
         "1"},
        {"content changed, size and date kept",
         {F("f", 1, [&](FileFacts& f) { f.sha256 = sha1; })},
         {F("f", 1, [&](FileFacts& f) { f.sha256 = sha2; })},
         {{{"C:\\F", "Content changed, size and date kept"}}, {}, {}}},
        {"content changed with the size",
         {F("f", 1, [&](FileFacts& f) { f.sha256 = sha1; })},
         {F("f", 2, [&](FileFacts& f) { f.sha256 = sha2; })},
         {{{"C:\\F", "Size changed from 1 byte to 2 bytes"}, {"C:\\F", "Content changed"}}, {}, {}}},
        {"a fingerprint on one side only says nothing",
         {F("f")},
         {F("f", 1, [&](FileFacts& f) { f.sha256 = sha2; })},
         {}},
    };
    // Each case gets its own harness, so settings and SnapShots do not carry over. Both sides hold
    // only the root folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompareHarness h;
        if (c.statusChanges) h.settings.WriteSetting("Settings", "StatusChanges", c.statusChanges);
        WriteFacts(h.store, kOlder, kOlderUtc, {{"", c.older}});
        WriteFacts(h.store, kNewer, kNewerUtc, {{"", c.newer}});
        EXPECT_EQ(Compared(h), c.expected);
    }
}

TEST_F(RealFactsCompare, FoldersPairByRealPathInTheWalksOrder) {
    // "a/b" sorts between "a" and "a-b"; "Docs" and "docs" share a stored form but are two folders.
    const std::vector<Dir> older = {{"", {F("r")}},    {"Docs", {F("x")}}, {"a", {F("f")}},
                                    {"a/b", {F("g")}}, {"a-b", {F("h")}},  {"gone", {F("z")}}};
    const std::vector<Dir> newer = {{"", {F("r")}},    {"a", {F("f")}},    {"a/b", {F("g", 2)}},
                                    {"a-b", {F("h")}}, {"docs", {F("x")}}, {"new", {F("n")}}};
    CompareHarness h;
    WriteFacts(h.store, kOlder, kOlderUtc, older);
    WriteFacts(h.store, kNewer, kNewerUtc, newer);
    // Docs and docs are different real folders, so x is deleted and added under the same stored
    // path C:\DOCS\X. The only modification is g in a/b, by size.
    const ChangeSet expected{{{"C:\\A\\B\\G", "Size changed from 1 byte to 2 bytes"}},
                             {"C:\\DOCS\\X", "C:\\NEW\\N"},
                             {"C:\\DOCS\\X", "C:\\GONE\\Z"}};
    EXPECT_EQ(Compared(h), expected);

    // The do-not-trace list still goes by the stored form.
    CompareHarness excluded;
    // ExTrack turns the exclusion list on. The entries are stored-form folder paths ending in a
    // backslash and drop NEW's and GONE's files, while DOCS stays as before.
    excluded.settings.WriteSetting("Settings", "ExTrack", "1");
    excluded.settings.WriteSetting("ExcludeT", "file1", "C:\\NEW\\");
    excluded.settings.WriteSetting("ExcludeT", "file2", "C:\\GONE\\");
    WriteFacts(excluded.store, kOlder, kOlderUtc, older);
    WriteFacts(excluded.store, kNewer, kNewerUtc, newer);
    const ChangeSet withoutExcluded{expected.modified, {"C:\\DOCS\\X"}, {"C:\\DOCS\\X"}};
    EXPECT_EQ(Compared(excluded), withoutExcluded);
}

// A folder made or removed shows even without files, once: by its deepest empty folders, since
// they name their parents. A folder both hold that lost its files shows by the files.
TEST_F(RealFactsCompare, EmptyFoldersMadeAndRemovedAreShown) {
    CompareHarness h;
    WriteFacts(h.store, kOlder, kOlderUtc,
               {{"", {F("r")}},
                {"full", {F("x")}},
                {"gone", {}},
                {"gone/deeper", {}},
                {"kept", {}},
                {"parent", {}},
                {"parent/child", {F("c")}},
                {"zlast", {}}});
    WriteFacts(h.store, kNewer, kNewerUtc,
               {{"", {F("r")}}, {"full", {}}, {"kept", {}}, {"made", {}}, {"made/a", {}}, {"made/b", {F("n")}}});
    // made is named through made/a, its deepest empty folder, and gone through gone/deeper. full
    // and parent/child lost files, so they show by x and c; kept is unchanged and says nothing.
    const ChangeSet expected{{},
                             {"C:\\MADE\\A\\", "C:\\MADE\\B\\N"},
                             {"C:\\FULL\\X", "C:\\GONE\\DEEPER\\", "C:\\PARENT\\CHILD\\C", "C:\\ZLAST\\"}};
    EXPECT_EQ(Compared(h), expected);

    auto reader = ResultReader::Open(h.store.ResultPath('C'));
    ASSERT_TRUE(reader) << reader.message();
    // A folder shows in the New table as a row under its own stored path ending in a backslash.
    auto rows = (*reader)->Files(ResultTable::New, "C:\\MADE\\A\\");
    ASSERT_TRUE(rows) << rows.message();
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_TRUE((*rows)[0].IsFolder());
    // The real path sits under the recorded root /mnt/c and keeps the folder's trailing slash.
    EXPECT_EQ((*rows)[0].real, "/mnt/c/made/a/");
    long long files = 0;
    // Returning true keeps the walk going. The two deleted files are x and c; the removed empty
    // folders add none.
    ASSERT_TRUE((*reader)->ForEachFolderTotals(ResultTable::Deleted, [&](const ResultFolder& folder) {
        files += folder.files;
        return true;
    }));
    EXPECT_EQ(files, 2);
}

TEST_F(RealFactsCompare, ResultRowsKeepTheStoredFormAndTheRealPath) {
    CompareHarness h;
    WriteFacts(h.store, kOlder, kOlderUtc, {{"", {}}, {"Sub", {}}});
    // The name holds a byte above 0x7f. The stored form upper-cases the ASCII letters and keeps
    // that byte as it is.
    WriteFacts(h.store, kNewer, kNewerUtc, {{"", {}}, {"Sub", {F("Na\xefve.txt", 12)}}});
    // CompareSnapshots is called directly to pass a request with the mount point /media/c/.
    CompareServices services{h.settings, h.store, h.reports, h.progress, h.work, h.owners};
    const CompareOutcome outcome = CompareSnapshots(CompareRequest{kOlder, kNewer, 'C', {}, "/media/c/"}, services);
    ASSERT_EQ(outcome.kind, CompareOutcome::Completed) << outcome.message;
    auto reader = ResultReader::Open(h.store.ResultPath('C'));
    ASSERT_TRUE(reader) << reader.message();
    auto files = (*reader)->Files(ResultTable::New, "C:\\SUB\\");
    ASSERT_TRUE(files) << files.message();
    ASSERT_EQ(files->size(), 1u);
    EXPECT_EQ((*files)[0].name, "NA\xefVE.TXT");
    // Under the root the SnapShot recorded, not the mount point of the drive now.
    EXPECT_EQ((*files)[0].real, "/mnt/c/Sub/Na\xefve.txt");
}

// From the walk's facts to the report: a renamed file and a moved folder's file are moves, and a
// hard-linked file renamed is not (its inode is not its alone).
TEST_F(RealFactsCompare, RenamesAndMovesReachTheReportAsMoves) {
    // Returns a change that sets the inode and link count. The linked pair shares inode 3 with two
    // links.
    const auto id = [](std::uint64_t ino, std::uint64_t links = 1) {
        return [ino, links](FileFacts& f) {
            f.ino = ino;
            f.links = links;
        };
    };
    CompareHarness h;
    WriteFacts(h.store, kOlder, kOlderUtc,
               {{"", {F("Readme", 1, id(1)), F("linked", 1, id(3, 2))}}, {"old", {F("f", 4, id(2))}}});
    WriteFacts(h.store, kNewer, kNewerUtc,
               {{"", {F("README", 1, id(1)), F("relinked", 1, id(3, 2))}}, {"new", {F("f", 4, id(2))}}});
    CompareServices services{h.settings, h.store, h.reports, h.progress, h.work, h.owners};
    const CompareOutcome outcome = CompareSnapshots(CompareRequest{kOlder, kNewer, 'C', {}, "/m"}, services);
    ASSERT_EQ(outcome.kind, CompareOutcome::Completed) << outcome.message;
    // Moves are told by real paths as older > newer. Readme and old/f pair by their own inodes,
    // while linked, whose inode has two links, stays a plain delete and add.
    EXPECT_EQ(h.report().moved,
              (std::set<std::string>{"/mnt/c/Readme > /mnt/c/README", "/mnt/c/old/f > /mnt/c/new/f"}));
    EXPECT_EQ(h.report().newFiles, std::set<std::string>{"C:\\RELINKED"});
    EXPECT_EQ(h.report().deletedFiles, std::set<std::string>{"C:\\LINKED"});

    // Without moves asked for, a moved folder is its files deleted and new, as for older SnapShots.
    h.settings.WriteSetting("Settings", "MovedFiles", "0");
    // With MovedFiles at 0, the case-only rename puts C:\README in both added and deleted.
    EXPECT_EQ(
        Compared(h),
        (ChangeSet{{}, {"C:\\NEW\\F", "C:\\README", "C:\\RELINKED"}, {"C:\\LINKED", "C:\\OLD\\F", "C:\\README"}}));
}

TEST_F(RealFactsCompare, UnchangedTreeComparedWithItselfIsEmpty) {
    CompareHarness h;
    WriteFacts(h.store, kOlder, kOlderUtc,
               {{"",
                 {F("a"), F("l", 1,
                            [](FileFacts& f) {
                                f.mode = 0120777;
                                f.target = "a";
                            })}},
                {"sub", {F("b", 3)}}});
    // A tree compared with itself, link and subfolder included, yields no change at all.
    EXPECT_EQ(Compared(h, kOlder, kOlder), ChangeSet{});
}

TEST_F(RealFactsCompare, DamagedSnapshotFailsAndLeavesNoResult) {
    CompareHarness h;
    WriteFacts(h.store, kOlder, kOlderUtc, {{"", {F("a")}}});
    WriteFacts(h.store, kNewer, kNewerUtc, {{"", {F("a"), F("b")}}});
    {
        // A changed byte inside a row, which SQLite itself does not notice.
        sqlite::Database db(h.store.SnapshotPath('C', kNewer), sqlite::OpenMode::ReadWrite);
        // The update rewrites one stored file's size after Finish. The comparison must detect the
        // mismatch itself and fail with Damaged.
        db.exec("UPDATE File SET Size = 99 WHERE Name = x'62';");
    }
    const CompareOutcome outcome = h.Run();
    EXPECT_EQ(outcome.kind, CompareOutcome::Failed);
    EXPECT_EQ(outcome.code, StatusCode::Damaged) << outcome.message;
    // A failed comparison must leave no result file behind.
    EXPECT_FALSE(h.resultFileExists());
}

// Read in the stored form, a SnapShot of format 2 gives exactly what an older one of the same tree
// gives, on either side of the comparison.
TEST_F(RealFactsCompare, WithAnOlderSnapshotTheStoredFormIsCompared) {
    const std::string kDate = "01/01/2026 10:00:00";
    const std::vector<FileRow> before0 = {{"C:\\", "A.TXT", "1", kDate},
                                          {"C:\\", "B.TXT", "2", kDate},
                                          {"C:\\OLD\\", "D.TXT", "4", kDate},
                                          {"C:\\SUB\\", "C.TXT", "3", kDate}};
    const std::vector<Dir> before2 = {
        {"", {F("a.txt", 1), F("B.txt", 2)}}, {"Old", {F("d.txt", 4)}}, {"sub", {F("c.txt", 3)}}};
    const std::vector<FileRow> after0 = {{"C:\\", "A.TXT", "5", kDate},
                                         {"C:\\", "B.TXT", "2", "01/01/2026 11:00:00"},
                                         {"C:\\NEW\\", "E.TXT", "6", kDate},
                                         {"C:\\SUB\\", "C.TXT", "3", kDate}};
    // Two folders equal but for case are one stored folder; the dates are whole seconds.
    const std::vector<Dir> after2 = {
        {"", {F("a.txt", 5), F("b.txt", 2, [](FileFacts& f) { f.mtimeNs = kT + 3600 * kSecond + 999'999'999; })}},
        {"NEW", {F("e.txt", 6)}},
        {"SUB", {}},
        {"sub", {F("c.txt", 3)}}};
    // b.txt's time, an hour past kT plus 999999999 ns, is cut to the whole second, so it prints as
    // the older format's whole-second date.
    const ChangeSet expected{
        {{"C:\\A.TXT", "Size changed from 1 byte to 5 bytes"},
         {"C:\\B.TXT", "File last modified changed from 01/01/2026 10:00:00 to 01/01/2026 11:00:00"}},
        {"C:\\NEW\\E.TXT"},
        {"C:\\OLD\\D.TXT"}};
    struct Pair {
        const char* what;
        bool olderFacts, newerFacts;
    };
    // All three mixes of formats must give the same expected set.
    for (const Pair& pair : {Pair{"both older", false, false}, Pair{"the newer of format 2", false, true},
                             Pair{"the older of format 2", true, false}}) {
        SCOPED_TRACE(pair.what);
        CompareHarness h;
        if (pair.olderFacts)
            WriteFacts(h.store, kOlder, kOlderUtc, before2);
        else
            h.Write(kOlder, before0);
        if (pair.newerFacts)
            WriteFacts(h.store, kNewer, kNewerUtc, after2);
        else
            h.Write(kNewer, after0);
        EXPECT_EQ(Compared(h), expected);
    }
}

TEST_F(RealFactsCompare, DamagedSnapshotReadInTheStoredFormFails) {
    CompareHarness h;
    h.Write(kOlder, {{"C:\\", "A", "1", "01/01/2026 10:00:00"}});
    WriteFacts(h.store, kNewer, kNewerUtc, {{"", {F("a"), F("b")}}});
    {
        sqlite::Database db(h.store.SnapshotPath('C', kNewer), sqlite::OpenMode::ReadWrite);
        // A changed uid counts as damage even when the SnapShot is read in the stored form, which
        // carries no owner.
        db.exec("UPDATE File SET Uid = 5 WHERE Name = x'62';");
    }
    const CompareOutcome outcome = h.Run();
    EXPECT_EQ(outcome.code, StatusCode::Damaged) << outcome.message;
    EXPECT_FALSE(h.resultFileExists());
}

// A folder larger than what is read at once comes in several chunks; the next folder must still
// start where it should.
TEST_F(RealFactsCompare, FolderLargerThanAChunk) {
    // Names are zero-padded to four digits so they sort in numeric order, e.g. 7 gives f0007 and
    // 42 gives f0042.
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i)
        names.push_back("f" + std::string(i < 10 ? "000" : i < 100 ? "00" : i < 1000 ? "0" : "") + std::to_string(i));
    Dir olderBig{"big", {}}, newerBig{"big", {}};
    for (const std::string& name : names) {
        olderBig.files.push_back(F(name));
        // The newer side drops f2500 from the middle and grows f4999 at the end of the big folder.
        // Folder c after it checks that the next folder still starts in step.
        if (name != "f2500") newerBig.files.push_back(F(name, name == "f4999" ? 2 : 1));
    }
    // g sorts after every f name and is added at the very end of the folder.
    newerBig.files.push_back(F("g"));
    CompareHarness h;
    WriteFacts(h.store, kOlder, kOlderUtc, {{"", {}}, olderBig, {"c", {F("x")}}});
    WriteFacts(h.store, kNewer, kNewerUtc, {{"", {}}, newerBig, {"c", {F("x", 3)}}});
    const ChangeSet expected{{{"C:\\BIG\\F4999", "Size changed from 1 byte to 2 bytes"},
                              {"C:\\C\\X", "Size changed from 1 byte to 3 bytes"}},
                             {"C:\\BIG\\G"},
                             {"C:\\BIG\\F2500"}};
    EXPECT_EQ(Compared(h), expected);
}

// The stored form's dates are local time in the zone the scan ran in, whatever this machine's is,
// with the offset in force at each moment; a moment before 1970 is cut towards the past.
TEST_F(RealFactsCompare, StoredFormDatesAreInTheZoneOfTheScan) {
    CompareHarness h;
    // These dates are what a scan in the zone passed below would write: kT one hour ahead in
    // winter, the summer moment two hours ahead, and -1 ns cut down to the last whole second
    // before 1970, then shown one hour ahead.
    h.Write(kOlder, {{"C:\\", "BEFORE", "1", "01/01/1970 00:59:59"},
                     {"C:\\", "SUMMER", "1", "01/07/2026 12:00:00"},
                     {"C:\\", "WINTER", "1", "01/01/2026 11:00:00"}});
    WriteFacts(h.store, kNewer, kNewerUtc,
               {{"",
                 {F("before", 1, [](FileFacts& f) { f.mtimeNs = -1; }),
                  F("summer", 1, [](FileFacts& f) { f.mtimeNs = 1'782'900'000 * kSecond; }), F("winter")}}},
               "Europe/Berlin");
    EXPECT_EQ(Compared(h), ChangeSet{});
}
