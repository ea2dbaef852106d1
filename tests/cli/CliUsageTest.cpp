// quorin-cli's own usage, its refusals that must leave nothing behind, the scheduled scan and the
// long list, as a user meets them from a shell.
#include <gtest/gtest.h>

#include <fstream>

#include "../scan/SnapshotRows.h"
#include "RunCli.h"
#include "platform/linux/IniSettingsStore.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// Every test builds its own temporary tree: folder d holds three files at three depths (d, d/sub,
// d/sub/deeper) and folder e holds one, which is why the long list below expects 3 files for a
// scan of d. The store folder "home" is not made here; each run's --data only points at it.
struct UsageFixture {
    TempDir dir;
    // The Cli gets the config folder, and setting() writes the settings file beneath that same
    // folder, so settings written by a test reach the runs made through this Cli.
    Cli cli{dir / "config"};
    UsageFixture() {
        dir.write("d/top.txt", "top");
        dir.write("d/sub/inner.txt", "inner");
        dir.write("d/sub/deeper/last.txt", "last");
        dir.write("e/one.txt", "1");
    }
    std::string data() const { return (dir / "home").string(); }
    // Builds the value of --drive: the letter, then =, then the folder's full path, so drive('D',
    // "d") gives "D=" followed by the temporary folder and /d.
    std::string drive(char letter, const std::string& folder) const {
        return std::string(1, letter) + "=" + (dir / folder).string();
    }
    // Where the store keeps a letter's SnapShots under --data; the tests count the .mdb files
    // there to see which drives a run scanned.
    std::filesystem::path driveFolder(char letter) const { return dir / "home" / "Data" / std::string(1, letter); }
    void setting(const char* section, const char* key, const char* value) const {
        IniSettingsStore(dir / "config" / "Korvela Quorin" / "settings.ini").WriteSetting(section, key, value);
    }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(CliUsage, HelpVersionAndUnknownSubcommands) {
    UsageFixture s;
    const auto help = s.cli.Run({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    // Every subcommand's own arguments, not only its name.
    for (const char* part : {"drives", "scan", "--scheduled", "list", "--long", "compare", "FIRST", "--format", "help",
                             "SUBCOMMAND", "--data", "--drive", "--version", "Exit status:", "130", "141", "143"})
        EXPECT_TRUE(contains(help.out, part)) << part << "\n" << help.out;

    // The help of one subcommand carries only that subcommand: list's own option --long is there,
    // while --format, which belongs to compare, must not be.
    const auto list = s.cli.Run({"help", "list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_TRUE(contains(list.out, "quorin-cli list")) << list.out;
    EXPECT_TRUE(contains(list.out, "--long")) << list.out;
    EXPECT_FALSE(contains(list.out, "--format")) << list.out;

    const auto version = s.cli.Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The expected text is built from the same version macros the test is compiled with, so it
    // follows the build instead of a fixed number.
    EXPECT_EQ(version.out, "quorin-cli " + std::to_string(QUORIN_VERSION_MAJOR) + "." +
                               std::to_string(QUORIN_VERSION_MINOR) + "." + std::to_string(QUORIN_VERSION_PATCH) +
                               "\n");

    // The whole list is matched as one string, so its order and separators are part of what is
    // tested.
    const std::string known = "drives, scan, list, compare, comment, delete, prune, trace, help";
    // An unknown subcommand and help asked for it both end with status 2 and the same message.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"snap", "C"}, {"help", "snap"}}) {
        const auto r = s.cli.Run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(contains(r.err, "Unknown subcommand \"snap\"; the subcommands are: " + known)) << r.err;
    }
}

// A letter with neither a drive nor SnapShots, and a --data whose parent is missing (a typing slip
// more likely than a wish for a new store), are refused and leave no folder behind.
TEST(CliUsage, RefusalsCreateNothing) {
    UsageFixture s;
    // Two levels below the temporary folder are missing here, so --data names a folder whose
    // parent does not exist.
    const std::string nested = (s.dir / "missing" / "home").string();
    struct Case {
        std::vector<std::string> args;
        const char* err;
        // The path that must still be missing after the refused run; for the unknown letter it is
        // the store folder itself, so the letter is refused before anything is made.
        std::filesystem::path absent;
    } cases[] = {
        {{"--data", s.data(), "--drive", s.drive('D', "d"), "list", "Q"}, "Drive Q: is unknown", s.dir / "home"},
        {{"--data", nested, "--drive", s.drive('D', "d"), "list", "D"}, "does not exist", s.dir / "missing"},
        {{"--data", nested, "--drive", s.drive('D', "d"), "scan", "D"}, "does not exist", s.dir / "missing"},
    };
    for (const Case& c : cases) {
        const auto r = s.cli.Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.err << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, c.err)) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(std::filesystem::exists(c.absent)) << c.absent;
    }
    // One missing level is made, as before: that is how a new store is started.
    const auto fresh = s.cli.Run({"--data", s.data(), "--drive", s.drive('D', "d"), "list", "D"});
    // The run succeeds with status 0 even though drive D: has no SnapShots yet.
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
}

TEST(CliUsage, ScheduledScanTakesTheDrivesOfTheSettingsOrC) {
    UsageFixture s;
    // C and E both map to folder e; with no Scheduled settings only C is scanned, which the first
    // run checks by one .mdb in C's folder.
    const std::vector<std::string> drives{"--data",  s.data(),          "--drive", s.drive('C', "e"),
                                          "--drive", s.drive('D', "d"), "--drive", s.drive('E', "e")};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), drives.begin(), drives.end());
        return args;
    };
    const auto none = s.cli.Run(with({"scan", "--scheduled"}));
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(FilesWithExtension(s.driveFolder('C'), ".mdb").size(), 1u);

    // Drives may be named in the settings as a bare lowercase letter, or with a colon as drive2
    // shows.
    s.setting("Scheduled", "drive1", "e");
    s.setting("Scheduled", "drive2", "D:");
    const auto two = s.cli.Run(with({"scan", "--scheduled"}));
    EXPECT_EQ(two.exitCode, 0) << two.err;
    // C's folder still holds one .mdb: once the settings name drives, C is not added to them.
    EXPECT_EQ(FilesWithExtension(s.driveFolder('C'), ".mdb").size(), 1u);
    EXPECT_EQ(FilesWithExtension(s.driveFolder('D'), ".mdb").size(), 1u);
    EXPECT_EQ(FilesWithExtension(s.driveFolder('E'), ".mdb").size(), 1u);

    // One unknown letter among the scheduled drives fails the run with status 2; nothing is
    // checked about the other letters.
    s.setting("Scheduled", "drive3", "Q");
    const auto unknown = s.cli.Run(with({"scan", "--scheduled"}));
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(contains(unknown.err, "Drive Q: is unknown")) << unknown.err;

    // scan needs either letters or --scheduled, not neither and not both; each of these forms is
    // refused with status 2.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"scan"}, {"scan", "--scheduled", "D"}}) {
        const auto r = s.cli.Run(with(args));
        EXPECT_EQ(r.exitCode, 2) << r.err;
    }
}

// Counts come from the SnapShot, the size from its file, and a total line sums them; a drive that is
// gone keeps its list; a damaged SnapShot shows "?" and fails the run instead of passing for an
// empty one.
TEST(CliUsage, LongListCountsFilesFoldersAndSize) {
    UsageFixture s;
    const auto scan = s.cli.Run({"--data", s.data(), "--drive", s.drive('D', "d"), "scan", "D"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    // After the first scan the folder holds one .mdb, the file whose size and comment the list
    // shows.
    const auto mdb = FilesWithExtension(s.driveFolder('D'), ".mdb").at(0);
    // The comment file shares the SnapShot's stem with the .cmt extension; its text, without the
    // line end, becomes the last column.
    std::ofstream(s.driveFolder('D') / (mdb.stem().string() + ".cmt")) << "first\n";
    const std::string name = scan.out.substr(0, scan.out.find('\n'));

    // No --drive D now: the drive is not mounted, its SnapShots are still there.
    const auto list = s.cli.Run({"--data", s.data(), "--drive", s.drive('E', "e"), "list", "--long", "D"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    const std::string size = std::to_string(std::filesystem::file_size(mdb));
    // Each row is the name, the two counts, the file's size in bytes and the comment; the total
    // uses the singular SnapShot for one.
    EXPECT_EQ(list.out, name + "\t3\t3\t" + size + "\tfirst\nTotal: 1 SnapShot, 3 files, " + size + " bytes\n");

    const auto second = s.cli.Run({"--data", s.data(), "--drive", s.drive('D', "d"), "scan", "D"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    std::uintmax_t bytes = 0;
    // With two SnapShots the total must be the sum of both files' sizes and of their file counts,
    // 3 and 3.
    for (const auto& made : FilesWithExtension(s.driveFolder('D'), ".mdb")) bytes += std::filesystem::file_size(made);
    const auto two = s.cli.Run({"--data", s.data(), "--drive", s.drive('D', "d"), "list", "--long", "D"});
    EXPECT_EQ(two.exitCode, 0) << two.err;
    EXPECT_TRUE(two.out.ends_with("\nTotal: 2 SnapShots, 6 files, " + std::to_string(bytes) + " bytes\n")) << two.out;
    // Deleting the latest removes the second scan and leaves mdb, the first, as the drive's only
    // SnapShot for the damaged case below.
    ASSERT_EQ(s.cli.Run({"--data", s.data(), "delete", "D", "latest"}).exitCode, 0);
    // E has no SnapShots, so the long list prints only the total line, all zeros.
    const auto none = s.cli.Run({"--data", s.data(), "--drive", s.drive('E', "e"), "list", "--long", "E"});
    EXPECT_EQ(none.out, "Total: 0 SnapShots, 0 files, 0 bytes\n") << none.err;

    // The first SnapShot is overwritten with text that is no database yet not empty, so it cannot
    // pass for an empty SnapShot.
    std::ofstream(mdb, std::ios::trunc) << "not a database at all, but not empty either";
    const auto damaged = s.cli.Run({"--data", s.data(), "--drive", s.drive('D', "d"), "list", "--long", "D"});
    EXPECT_EQ(damaged.exitCode, 3);
    const std::string damagedSize = std::to_string(std::filesystem::file_size(mdb));
    // The size still comes from the file, while both counts and the files total become ?, and the
    // run ends with status 3.
    EXPECT_EQ(damaged.out,
              name + "\t?\t?\t" + damagedSize + "\tfirst\nTotal: 1 SnapShot, ? files, " + damagedSize + " bytes\n");
    EXPECT_TRUE(contains(damaged.err, name)) << damaged.err;
}
