// quorin-cli as a user runs it: its outputs and exit statuses, on drives rooted at temporary folders.
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "../scan/SnapshotRows.h"
#include "RunCli.h"
#include "platform/linux/IniSettingsStore.h"

using namespace quorin;
using namespace quorin::test;

namespace {

struct CliFixture {
    TempDir dir;
    Cli cli{dir / "config"};
    CliFixture() {
        dir.write("d/top.txt", "top");
        dir.write("d/Skip/hidden.txt", "x");
        dir.write("d/sub/inner.txt", "inner");
    }
    std::string data() const { return (dir / "home").string(); }
    std::string drive(char letter, const std::string& folder) const {
        return std::string(1, letter) + "=" + (dir / folder).string();
    }
    std::filesystem::path driveFolder(char letter) const { return dir / "home" / "Data" / std::string(1, letter); }
    void setting(const char* section, const char* key, const char* value) const {
        IniSettingsStore(dir / "config" / "Korvela Quorin" / "settings.ini").WriteSetting(section, key, value);
    }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        out.push_back(text.substr(at, nl - at));
    return out;
}

}  // namespace

TEST(Cli, DrivesAreTheFolderDrivesOfTheRun) {
    CliFixture s;
    const auto r = s.cli.Run({"--drive", s.drive('d', "d"), "--drive", s.drive('E', "missing"), "drives"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{"D\t" + (s.dir / "d").string() + "\tother\t1\t" + (s.dir / "d").string(),
                                        "E\t" + (s.dir / "missing").string() + "\tother\t0\t"}));

    // --long: the file-system type (not known for a folder), then size and free space in bytes,
    // as the output is no terminal; both empty for a drive that is not ready; then the bytes of the
    // drive's folder in the store. No header line.
    const auto scan = s.cli.Run({"--data", s.data(), "--drive", s.drive('D', "d"), "scan", "D"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    std::uintmax_t stored = 0;
    for (const auto& file : std::filesystem::directory_iterator(s.driveFolder('D')))
        if (file.is_regular_file()) stored += file.file_size();
    ASSERT_GT(stored, 0u);
    const auto l = s.cli.Run(
        {"--data", s.data(), "--drive", s.drive('d', "d"), "--drive", s.drive('E', "missing"), "drives", "--long"});
    EXPECT_EQ(l.exitCode, 0) << l.err;
    const auto rows = lines(l.out);
    ASSERT_EQ(rows.size(), 2u);
    const std::string ready = "D\t" + (s.dir / "d").string() + "\tother\t1\t" + (s.dir / "d").string() + "\t\t";
    ASSERT_EQ(rows[0].rfind(ready, 0), 0u) << rows[0];
    const std::string sizes = rows[0].substr(ready.size());
    const std::size_t tab = sizes.find('\t');
    ASSERT_NE(tab, std::string::npos) << rows[0];
    EXPECT_GT(std::stoull(sizes.substr(0, tab)), 0u);
    EXPECT_LE(std::stoull(sizes.substr(tab + 1)), std::stoull(sizes.substr(0, tab)));
    EXPECT_EQ(sizes.substr(sizes.rfind('\t') + 1), std::to_string(stored)) << rows[0];
    EXPECT_EQ(rows[1], "E\t" + (s.dir / "missing").string() + "\tother\t0\t\t\t\t\t0");
}

// Standard output carries only the new SnapShot's name; the do-not-scan list of the settings
// applies; list shows it with its comment.
TEST(Cli, ScanPrintsTheNewSnapshotAndListShowsIt) {
    CliFixture s;
    s.setting("ExcludeS", "file1", "D:\\SKIP\\");
    const auto scan = s.cli.Run({"--data", s.data(), "--drive", s.drive('D', "d"), "scan", "d:"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const auto made = lines(scan.out);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(scan.err.find("Scan completed"), std::string::npos) << scan.err;

    const auto mdbs = FilesWithExtension(s.driveFolder('D'), ".mdb");
    ASSERT_EQ(mdbs.size(), 1u);
    std::vector<std::string> rows;
    for (const Row& r : ReadRows(mdbs[0])) rows.push_back(r.put + r.name + " " + r.size);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"D:\\SUB\\INNER.TXT 5", "D:\\TOP.TXT 3"}));

    std::ofstream(s.driveFolder('D') / (mdbs[0].stem().string() + ".cmt")) << "before the update\r\n";
    const auto list = s.cli.Run({"--data", s.data(), "list", "D"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(lines(list.out), (std::vector<std::string>{made[0] + "\tbefore the update"}));
}

// A comment is text from the disk: its escape sequences reach the terminal only as visible text,
// and a comment file that is a FIFO (which nothing writes to) neither hangs the listing nor shows.
TEST(Cli, ListShowsCommentsHarmlesslyAndNeverWaitsOnAFifo) {
    CliFixture s;
    std::filesystem::create_directories(s.driveFolder('D'));
    std::ofstream(s.driveFolder('D') / "01-01-2006.mdb") << "";
    std::ofstream(s.driveFolder('D') / "02-01-2006.mdb") << "";
    std::ofstream(s.driveFolder('D') / "01-01-2006.cmt") << "\x1b]0;title\x07\x1b[2J\xc2\x9b"
                                                            "cleared\r\n";
    ASSERT_EQ(::mkfifo((s.driveFolder('D') / "02-01-2006.cmt").c_str(), 0600), 0);
    const auto list = s.cli.Run({"--data", s.data(), "list", "D"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(lines(list.out),
              (std::vector<std::string>{"01/01/2006\t\\x1b]0;title\\x07\\x1b[2J\\u009bcleared", "02/01/2006\t"}));
}

// A damaged settings file is named on stderr, and its lists still apply.
TEST(Cli, DamagedSettingsAreNamedAndTheirListsSalvaged) {
    CliFixture s;
    s.dir.write("config/Korvela Quorin/settings.ini", "[ExcludeS]\nfile1=D:\\SKIP\\\nnot a line\n");
    const auto scan = s.cli.Run({"--data", s.data(), "--drive", s.drive('D', "d"), "scan", "d:"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    EXPECT_NE(scan.err.find("The settings file was damaged. It was set aside as " +
                            (s.dir / "config" / "Korvela Quorin" / "settings.ini.bad-").string()),
              std::string::npos)
        << scan.err;
    const auto mdbs = FilesWithExtension(s.driveFolder('D'), ".mdb");
    ASSERT_EQ(mdbs.size(), 1u);
    for (const Row& r : ReadRows(mdbs[0])) EXPECT_EQ(r.put.find("SKIP"), std::string::npos) << r.put;
}

TEST(Cli, ExitStatuses) {
    CliFixture s;
    s.dir.write("not-a-folder", "");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
        std::size_t made;
        const char* notErr = nullptr;  // must not be said
    };
    const Case cases[] = {
        {{"--data", s.data(), "--drive", s.drive('D', "d"), "scan", "Q"}, 2, "Drive Q: is unknown", 0},
        {{"--data", s.data(), "--drive", s.drive('D', "d"), "--drive", s.drive('E', "missing"), "scan", "E", "D"},
         2,
         "Drive E: is not ready!",
         1},
        {{"--data", s.data(), "--drive", s.drive('E', "missing"), "scan", "E"},
         2,
         "Drive E: is not ready!",
         0,
         "Scan completed"},
        {{"--data", s.data(), "--drive", "D", "scan", "D"}, 2, "--drive wants", 0},
        {{"--data", s.data(), "--drive", s.drive('D', "d"), "--drive", "d=" + s.data(), "scan", "D"},
         2,
         "--drive D is given twice",
         0},
        {{"--data", (s.dir / "not-a-folder").string(), "--drive", s.drive('D', "d"), "scan", "D"},
         1,
         "SnapShot of drive D: could not be made",
         0},
        {{"--data", s.data()}, 2, "subcommand", 0},
    };
    for (const Case& c : cases) {
        const auto r = s.cli.Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.err << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(lines(r.out).size(), c.made) << c.err;
        if (c.notErr) {
            EXPECT_EQ(r.err.find(c.notErr), std::string::npos) << r.err;
        }
    }
}

// Ctrl+C acts as Stop: the unfinished file is deleted and the exit status tells of the signal.
TEST(Cli, InterruptStopsTheScanAndLeavesNothing) {
    CliFixture s;
    for (int i = 0; i < 80; ++i)
        for (int j = 0; j < 80; ++j)
            std::filesystem::create_directories(s.dir / "big" / std::to_string(i) / std::to_string(j));
    const pid_t pid = s.cli.Start({"--data", s.data(), "--drive", s.drive('B', "big"), "scan", "B"});
    // Wait for the unfinished SnapShot to appear: the scan is under way and Ctrl+C is caught.
    bool started = false;
    for (int i = 0; i < 20000 && !started; ++i) {
        started = !FilesWithExtension(s.driveFolder('B'), ".tmp").empty();
        if (!started) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_TRUE(started);
    ::kill(pid, SIGINT);
    const auto r = s.cli.Wait(pid);
    EXPECT_EQ(r.exitCode, 130) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(FilesWithExtension(s.driveFolder('B'), ".tmp").empty());
    EXPECT_TRUE(FilesWithExtension(s.driveFolder('B'), ".mdb").empty());
}
