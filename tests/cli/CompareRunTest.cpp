/*
 * Runs RunCompare on two SnapShots of drive C that the fixture writes into a temporary store, and
 * checks the JSON report, the summary line on `err`, the codes and messages of failures, stopping,
 * and an output that fails. Each run gets a `CompareEnvironment` built from one `Cli`: the store,
 * in-memory settings, fake owner names, a `WorkContext` and two string streams. Every test also
 * checks that the compare leaves no result file behind.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CompareRun.h"
#include "platform/testing/FakeOwnerNames.h"
#include "platform/testing/MemorySettingsStore.h"
#include "tests/TempDir.h"
#include "tests/compare/SnapshotFixture.h"

using namespace quorin;
using namespace quorin::cli;
using namespace quorin::test;

namespace {

constexpr const char* kOlder = "01/03/2026 09:00:00";
constexpr const char* kNewer = "02/03/2026 18:30:05";

struct Cli {
    TempDir dir;
    SnapshotStore store{dir / "Data"};
    MemorySettingsStore settings;
    FakeOwnerNames owners;
    WorkContext work;
    std::ostringstream out, err;

    Cli() {
        // Between the two SnapShots, B and NEW\xff are new, GONE and OLD\X are deleted, F changes
        // size from 1 to 2 and gets a date, and JOHN'S\A stays as it was.
        WriteSnapshot(store, 'C', kOlder,
                      {{"C:\\", "GONE"}, {"C:\\", "F", "1"}, {"C:\\OLD\\", "X"}, {"C:\\DOCS\\JOHN'S\\", "A"}});
        WriteSnapshot(store, 'C', kNewer,
                      {{"C:\\", "F", "2", "02/01/2026 10:00:00"},
                       {"C:\\NEW\\", "\xff"},
                       {"C:\\DOCS\\JOHN'S\\", "A"},
                       {"C:\\DOCS\\JOHN'S\\", "B"}});
    }
    StatusCode Run(const CompareArgs& args) {
        return RunCompare(args, CompareEnvironment{settings, store, work, out, err, owners}).code();
    }
};

}  // namespace

TEST(CompareRun, PrintsTheChangesAndRemovesTheResultFile) {
    Cli cli;
    ASSERT_EQ(cli.Run({'C', kNewer, kOlder, OutputFormat::Json}), StatusCode::Ok) << cli.err.str();
    EXPECT_EQ(
        cli.out.str(),
        "{\"drive\": \"C:\", \"older\": \"01/03/2026 09:00:00\", \"newer\": \"02/03/2026 18:30:05\", "
        "\"older_utc\": null, \"newer_utc\": null, "
        "\"new\": [{\"path\": \"C:\\\\DOCS\\\\JOHN'S\\\\B\"}, {\"path\": \"C:\\\\NEW\\\\\\udcff\"}], "
        "\"deleted\": [{\"path\": \"C:\\\\GONE\"}, {\"path\": \"C:\\\\OLD\\\\X\"}], "
        "\"modified\": [{\"path\": \"C:\\\\F\", \"change\": \"Size changed from 1 byte to 2 bytes\", \"field\": "
        "\"size\", "
        "\"old\": \"1\", \"new\": \"2\"}, {\"path\": \"C:\\\\F\", \"change\": \"File last modified changed from "
        "01/01/2026 10:00:00 to 02/01/2026 10:00:00\", \"field\": \"modified\", \"old\": \"01/01/2026 10:00:00\", "
        "\"new\": \"02/01/2026 10:00:00\"}], "
        "\"moved\": [], \"not_compared\": []}\n");
    // F changed in size and date: two entries, one file modified.
    EXPECT_EQ(cli.err.str(), "C: 2 new, 2 deleted, 1 modified, 0 moved (01/03/2026 09:00:00 to 02/03/2026 18:30:05)\n");
    EXPECT_FALSE(std::filesystem::exists(cli.store.ResultPath('C')));
}

TEST(CompareRun, FailureIsReportedAndLeavesNoResult) {
    struct Case {
        CompareArgs args;
        std::string message;
        StatusCode code;
    };
    // A missing SnapShot is told by its file name, with '/' as '-' and ':' as '#'. Drive D has no
    // SnapShots at all. "damaged" names the file that each case writes below.
    const Case cases[] = {
        {{'C', kOlder, "03/03/2026 10:00:00"}, "03-03-2026 10#00#00.mdb", StatusCode::NotFound},
        {{'D', kOlder, kNewer}, "The SnapShot 01/03/2026 09:00:00 is missing", StatusCode::NotFound},
        {{'C', kOlder, "damaged"}, "damaged.mdb", StatusCode::Damaged},
    };
    for (const Case& c : cases) {
        Cli cli;
        // This is written in every case, so the third case finds a file that is not a database.
        cli.dir.write("Data/C/damaged.mdb", "not a database");
        EXPECT_EQ(cli.Run(c.args), c.code) << c.message;
        EXPECT_NE(cli.err.str().find(c.message), std::string::npos) << cli.err.str();
        EXPECT_EQ(cli.out.str(), "");
        EXPECT_FALSE(std::filesystem::exists(cli.store.ResultPath('C')));
    }
}

// Ctrl+C acts as Stop; what was found so far is not printed.
TEST(CompareRun, StopPrintsNothing) {
    Cli cli;
    bool stop = false;
    cli.work.stopFlag = &stop;
    // The first yield raises the flag, so the compare stops at its first check for Stop.
    cli.work.yield = [&] { stop = true; };
    EXPECT_EQ(cli.Run({'C', kOlder, kNewer}), StatusCode::Stopped);
    EXPECT_EQ(cli.out.str(), "");
    EXPECT_FALSE(std::filesystem::exists(cli.store.ResultPath('C')));
}

// A report that did not arrive is a failure, with no summary and no result file left; telling it
// is for the owner of the stream.
TEST(CompareRun, AnOutputThatFailsFailsTheRun) {
    Cli cli;
    // With badbit set, every write to `out` fails.
    cli.out.setstate(std::ios::badbit);
    EXPECT_EQ(cli.Run({'C', kOlder, kNewer, OutputFormat::Csv}), StatusCode::Io);
    EXPECT_EQ(cli.err.str(), "");
    // The run must leave no temporary compare file in the drive's folder.
    for (const auto& entry : std::filesystem::directory_iterator(cli.store.DriveFolder('C')))
        EXPECT_FALSE(entry.path().filename().string().starts_with("tempcomp")) << entry.path();
}
