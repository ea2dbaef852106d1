// Two SnapShots of format version 1 as this release writes them, kept as files
// (tests/fixtures/make-v1-snapshots.sh remakes them and tells what changed between them). Every
// later reader must compare them to exactly this change set.
#include <gtest/gtest.h>

#include "RunCli.h"

using namespace quorin::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kOlder = "13/12/2026 16:24:16";
constexpr const char* kNewer = "13/12/2026 16:24:18";

}  // namespace

TEST(FormatOneFixture, ComparesToTheExactChangeSet) {
    TempDir dir;
    Cli cli{dir / "config"};
    const fs::path snapshots = dir / "home" / "Data" / "D";
    const fs::path root = dir / "d";
    fs::create_directories(snapshots);
    fs::create_directories(root);
    const fs::path fixtures = fs::path(QUORIN_SOURCE_DIR) / "tests" / "fixtures";
    fs::copy_file(fixtures / "v1-older.mdb", snapshots / "13-12-2026 16#24#16.mdb");
    fs::copy_file(fixtures / "v1-newer.mdb", snapshots / "13-12-2026 16#24#18.mdb");

    const std::string r = root.string();
    const std::string expected =
        std::string("{\"drive\": \"D:\", \"older\": \"") + kOlder + "\", \"newer\": \"" + kNewer +
        // The moments the SnapShots recorded, in UTC.
        "\", \"older_utc\": \"2026-12-13T16:24:16Z\", \"newer_utc\": \"2026-12-13T16:24:18Z\", \"new\": [{\"path\": "
        "\"D:\\\\ADDED\\\\NEW.TXT\", \"real\": \"" +
        r + "/added/new.txt\"}], \"deleted\": [{\"path\": \"D:\\\\GONE.TXT\", \"real\": \"" + r +
        "/gone.txt\"}], \"modified\": ["
        "{\"path\": \"D:\\\\GROW.TXT\", \"real\": \"" +
        r +
        "/grow.txt\", \"change\": \"Size changed from 1 byte to 3 bytes\", \"field\": \"size\", \"old\": \"1\", "
        "\"new\": "
        "\"3\"}, "
        "{\"path\": \"D:\\\\RUN.SH\", \"real\": \"" +
        r +
        "/run.sh\", \"change\": \"Permissions changed from rw-r--r-- to rwxr-xr-x\", \"field\": \"permissions\", "
        "\"old\": \"rw-r--r--\", \"new\": \"rwxr-xr-x\"}, "
        "{\"path\": \"D:\\\\TOUCHED.TXT\", \"real\": \"" +
        r +
        "/touched.txt\", \"change\": \"File last modified changed from 01/03/2026 10:00:00 to 01/03/2026 "
        "11:00:00\", \"field\": \"modified\", \"old\": \"01/03/2026 10:00:00\", \"new\": \"01/03/2026 11:00:00\"}, "
        // Of the twins twin.txt and TWIN.txt only the second grew: paired by real name.
        "{\"path\": \"D:\\\\TWIN.TXT\", \"real\": \"" +
        r +
        "/TWIN.txt\", \"change\": \"Size changed from 2 bytes to 6 bytes\", \"field\": \"size\", \"old\": \"2\", "
        "\"new\": "
        "\"6\"}], \"moved\": [], "
        "\"not_compared\": [{\"path\": \"D:\\\\SECRET\\\\\", \"reason\": \"could not be read in the SnapShot " +
        kNewer + ": Permission denied\"}]}\n";

    // Named in either order, the SnapShots are ordered by the moment they record.
    for (const auto& [first, second] : {std::pair{kOlder, kNewer}, std::pair{kNewer, kOlder}}) {
        const auto run = cli.Run({"--data", (dir / "home").string(), "--drive", "D=" + r, "compare", "D", first, second,
                                  "--format", "json"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err,
                  std::string("D: 1 new, 1 deleted, 4 modified, 0 moved (") + kOlder + " to " + kNewer + ")\n");
    }
}
