/*
 * Drives CompareSnapshots into each way it can fail and checks that it fails cleanly: a newer
 * SnapShot that is missing, not a database, another program's, ours without tables, a folder, or
 * damaged halfway; a result file that cannot be created; a report that cannot load. Each test sets
 * up a CompareHarness, writes the older SnapShot with WriteSnapshot, spoils or blocks a file by
 * hand, runs once and passes the outcome to expectFailure. The status code and the report's
 * getDataCalls then show how far the comparison got before it stopped.
 */
#include <gtest/gtest.h>

#include "tests/compare/CompareHarness.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// One row in the root folder: the smallest SnapShot that is still whole.
const std::vector<FileRow> kRows = {{"C:\\", "A"}};

// What every failure must leave: a message naming the file, the new report dropped unseen, and no
// result file that could pass for this comparison's.
void expectFailure(CompareHarness& h, const CompareOutcome& outcome, const std::string& fileName) {
    EXPECT_EQ(outcome.kind, CompareOutcome::Failed);
    EXPECT_NE(outcome.message.find(fileName), std::string::npos) << outcome.message;
    EXPECT_EQ(h.reports.discards, 1);
    EXPECT_FALSE(h.report().shown);
    // resultFileExists asks for a regular file, so a folder standing at the result path does not
    // count as one.
    EXPECT_FALSE(h.resultFileExists());
}

}  // namespace

TEST(CompareFailure, UnreadableSnapShotIsNamed) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;  // writes the newer SnapShot's file
        // Unreadable content defaults to Damaged; only the missing file and the folder in its
        // place expect NotFound.
        StatusCode code = StatusCode::Damaged;
    };
    const Case cases[] = {
        {"missing", [](const std::filesystem::path&) {}, StatusCode::NotFound},
        {"empty", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary); }},
        {"not a database", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "plain text"; }},
        {"another program's database",
         [](const std::filesystem::path& p) {
             sqlite::Database db(p, sqlite::OpenMode::Create);
             db.exec("CREATE TABLE Spisok (Put TEXT, FileName TEXT, FileSize TEXT, FileLastModified TEXT);");
         }},
        {"ours without its tables",
         [](const std::filesystem::path& p) {
             sqlite::Database db(p, sqlite::OpenMode::Create);
             db.setApplicationId(kSnapshotAppId);
             db.exec("CREATE TABLE Other (x);");
         }},
        {"a folder in its place",
         [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); },
         StatusCode::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompareHarness h;
        h.Write(kOlder, kRows);
        const auto newer = h.store.SnapshotPath('C', kNewer);
        c.make(newer);
        // A file left from an earlier comparison is planted in the drive folder; expectFailure
        // still requires that no result file be found after the run.
        h.dir.write("Data/C/tempcomp.tmp", "left from an earlier comparison");
        const CompareOutcome outcome = h.Run();
        expectFailure(h, outcome, newer.filename().string());
        EXPECT_EQ(outcome.code, c.code) << outcome.message;
        EXPECT_NE(outcome.message.find(kNewer), std::string::npos) << outcome.message;
        // Zero calls: the failure came before the report was asked for its data.
        EXPECT_EQ(h.report().getDataCalls, 0);
    }
}

TEST(CompareFailure, ResultFileThatCannotBeCreated) {
    CompareHarness h;
    h.Write(kOlder, kRows);
    h.Write(kNewer, kRows);
    // This makes tempcomp.tmp a folder holding one file, so no file of that name can be created
    // there.
    h.dir.write("Data/C/tempcomp.tmp/held", "a folder holds the name");
    const CompareOutcome outcome = h.Run();
    expectFailure(h, outcome, "tempcomp.tmp");
    EXPECT_EQ(outcome.code, StatusCode::Io);
    EXPECT_TRUE(std::filesystem::exists(h.dir / "Data/C/tempcomp.tmp/held")) << "only our own file may be removed";
    EXPECT_EQ(h.report().getDataCalls, 0);
}

TEST(CompareFailure, ReportThatCannotLoadIsNotShown) {
    CompareHarness h;
    h.Write(kOlder, kRows);
    h.Write(kNewer, {});
    h.reports.failGetData = true;
    const CompareOutcome outcome = h.Run();
    expectFailure(h, outcome, "tempcomp.tmp");
    // One call: the comparison got as far as loading the report, whose fake then failed because of
    // failGetData.
    EXPECT_EQ(h.report().getDataCalls, 1);
}

// A SnapShot that opens but breaks halfway through is reported by the thread that reads it.
TEST(CompareFailure, DamageFoundWhileReadingStopsTheComparison) {
    CompareHarness h;
    std::vector<FileRow> rows;
    // 20,000 rows spread over 400 folders make a large file, so zeroing 64 KiB from its middle
    // leaves its start readable.
    for (int i = 0; i < 20000; ++i)
        rows.push_back({"C:\\F" + std::to_string(i % 400) + "\\", "NAME" + std::to_string(i)});
    h.Write(kOlder, rows);
    h.Write(kNewer, rows);
    const auto newer = h.store.SnapshotPath('C', kNewer);
    const auto size = std::filesystem::file_size(newer);
    {
        // The stream is closed at the end of this block, before Run, so the zeros are on disk when
        // the SnapShot is read.
        std::fstream file(newer, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(size / 2));
        const std::string zeros(64 * 1024, '\0');
        file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    const CompareOutcome outcome = h.Run();
    expectFailure(h, outcome, newer.filename().string());
    EXPECT_EQ(h.report().getDataCalls, 0);
}

// Both SnapShots are opened and checked before anything else: a refusal is told, not a result file
// that could not be made, and no row is read. Of two that can't be read, the older is named.
TEST(CompareFailure, ARefusedSnapShotIsToldBeforeTheResultIsMade) {
    {
        CompareHarness h;
        h.Write(kOlder, kRows);
        std::ofstream(h.store.SnapshotPath('C', kNewer), std::ios::binary) << "plain text";
        h.dir.write("Data/C/tempcomp.tmp/held", "a folder holds the name");
        // Chosen newer first, with a spoiled newer SnapShot and a blocked result name: Damaged
        // rather than Io shows the SnapShots are checked before the result file is made.
        const CompareOutcome outcome = h.Run(kNewer, kOlder);
        EXPECT_EQ(outcome.code, StatusCode::Damaged) << outcome.message;
        EXPECT_NE(outcome.message.find(kNewer), std::string::npos) << outcome.message;
        EXPECT_EQ(h.progress.totalMaximum, -1) << "no SnapShot was read";
    }
    // Neither file exists, only the empty drive folder; in both orders the message names the
    // older, so which one counts as older does not depend on the order chosen.
    for (const auto& [first, second] : {std::pair{kOlder, kNewer}, std::pair{kNewer, kOlder}}) {
        CompareHarness h;
        ASSERT_TRUE(h.store.EnsureDriveFolder('C'));
        const CompareOutcome outcome = h.Run(first, second);
        expectFailure(h, outcome, h.store.SnapshotPath('C', kOlder).filename().string());
        EXPECT_EQ(outcome.code, StatusCode::NotFound);
    }
}
