// What a comparison reports when something happened between two scans that is no change of a
// file's content: it must report exactly the files that changed, and nothing that did not happen.
// Real scans through quorin-cli, as a user runs them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "RunCli.h"
#include "platform/Sqlite.h"
#include "platform/linux/IniSettingsStore.h"
#include "store/SnapshotStore.h"
#include "tests/Unprivileged.h"
#include "tests/compare/SnapshotFixture.h"

using namespace quorin::test;
namespace fs = std::filesystem;

namespace {

struct Drive : CliWorld {
    Drive() {
        driveD = dir / "d";
        // Open to others, for the cases that scan as nobody.
        fs::permissions(dir.path(), fs::perms::all);
        fs::create_directories(driveD);
    }
    std::string Scan() {
        const auto r = Run({"scan", "D"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out.substr(0, r.out.find('\n'));
    }
    fs::path Snapshot(const std::string& name) const {
        return quorin::SnapshotStore(home / "Data").SnapshotPath('D', name);
    }
};

fs::path write(const fs::path& file, std::string_view content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    return file;
}

// The change lines of a text report (new, deleted, modified), without the folders not compared.
std::string changes(const std::string& out) {
    std::string kept;
    std::size_t at = 0;
    for (std::size_t nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) {
        const std::string line = out.substr(at, nl - at + 1);
        if (line.starts_with("+ ") || line.starts_with("- ") || line.starts_with("* ")) kept += line;
    }
    return kept;
}

bool mountAllowed() { return ::geteuid() == 0; }

struct Case {
    const char* name;
    std::function<void(Drive&)> before;  // the tree of the first scan
    std::function<void(Drive&)> between;
    std::string expected;      // change lines of `quorin-cli compare D`
    bool notCompared = false;  // the report names folders not compared
    bool asNobody = false;
    bool needsRoot = false;
};

}  // namespace

TEST(ChangeSetCli, ReportsOnlyWhatHappened) {
    const auto d = [](Drive& s, const char* relative) { return s.dir / "d" / relative; };
    const Case cases[] = {
        {"a folder that can no longer be read",
         [&](Drive& s) {
             write(d(s, "secret/a.txt"), "a");
             write(d(s, "open.txt"), "o");
         },
         [&](Drive& s) {
             fs::permissions(d(s, "secret"), fs::perms::none);
             write(d(s, "fresh.txt"), "f");
         },
         "+ D:\\FRESH.TXT\n", true, true, false},
        {"a folder that can be listed but no longer searched",
         [&](Drive& s) {
             write(d(s, "secret/a.txt"), "a");
             write(d(s, "secret/inner/b.txt"), "b");
         },
         [&](Drive& s) {
             fs::permissions(d(s, "secret"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "", true, true, false},
        {"a folder added to the do-not-scan list",
         [&](Drive& s) {
             for (int i = 0; i < 5; ++i) write(d(s, ("big/f" + std::to_string(i)).c_str()), "x");
             write(d(s, "keep.txt"), "k");
         },
         [&](Drive& s) {
             quorin::IniSettingsStore(s.dir / "config" / "Korvela Quorin" / "settings.ini")
                 .WriteSetting("ExcludeS", "file1", "D:\\BIG\\");
         },
         "", true, false, false},
        {"names equal but for case, one re-created unchanged",
         [&](Drive& s) {
             write(d(s, "twin.txt"), "lower");
             write(d(s, "TWIN.txt"), "UPPER!");
         },
         [&](Drive& s) {
             const auto when = fs::last_write_time(d(s, "TWIN.txt"));
             fs::remove(d(s, "TWIN.txt"));
             write(d(s, "TWIN.txt"), "UPPER!");
             fs::last_write_time(d(s, "TWIN.txt"), when);
         },
         "", false, false, false},
        // Left out of both scans, as the program's own: no change, and nothing to list.
        {"the program's own Data folder inside the drive",
         [&](Drive& s) {
             s.home = s.dir / "d" / "home";
             write(d(s, "a.txt"), "a");
         },
         [](Drive&) {}, "", false, false, false},
        {"a bind mount of the drive inside its own tree",
         [&](Drive& s) {
             write(d(s, "a.txt"), "a");
             fs::create_directories(d(s, "loop"));
         },
         [&](Drive& s) { ASSERT_EQ(::mount(d(s, "").c_str(), d(s, "loop").c_str(), nullptr, MS_BIND, nullptr), 0); },
         "", false, false, true},
        {"an empty folder made, and one removed with its parent",
         [&](Drive& s) {
             write(d(s, "a.txt"), "a");
             fs::create_directories(d(s, "old/deeper"));
         },
         [&](Drive& s) {
             fs::remove_all(d(s, "old"));
             fs::create_directories(d(s, "new"));
         },
         "+ D:\\NEW\\\n- D:\\OLD\\DEEPER\\\n", false, false, false},
        {"another drive mounted on a folder hides its files, not the folder",
         [&](Drive& s) { write(d(s, "mnt/a.txt"), "a"); },
         [&](Drive& s) { ASSERT_EQ(::mount("tmpfs", d(s, "mnt").c_str(), "tmpfs", 0, "size=64k"), 0); },
         "- D:\\MNT\\A.TXT\n", false, false, true},
        {"permissions changed, nothing else", [&](Drive& s) { write(d(s, "run.sh"), "echo"); },
         [&](Drive& s) { fs::permissions(d(s, "run.sh"), fs::perms::all); },
         "* D:\\RUN.SH\tPermissions changed from rw-r--r-- to rwxrwxrwx\n", false, false, false},
        {"owner changed, nothing else", [&](Drive& s) { write(d(s, "mine.txt"), "m"); },
         [&](Drive& s) { ASSERT_EQ(::chown(d(s, "mine.txt").c_str(), kNobody, kNobody), 0); },
         "* D:\\MINE.TXT\tOwner changed from root:root to nobody:nogroup\n", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !mountAllowed()) continue;
        Drive s;
        c.before(s);
        if (c.asNobody) {
            fs::create_directories(s.home);
            fs::create_directories(s.dir / "config");
            fs::permissions(s.home, fs::perms::all);
            fs::permissions(s.dir / "config", fs::perms::all);
            s.cli.asNobody = true;
        }
        const std::string first = s.Scan();
        c.between(s);
        const std::string second = s.Scan();
        const auto r = s.Run({"compare", "D", first, second});
        if (c.needsRoot)
            for (const char* at : {"loop", "mnt"}) (void)::umount2((s.dir / "d" / at).c_str(), MNT_DETACH);
        if (c.asNobody) fs::permissions(s.dir / "d" / "secret", fs::perms::owner_all);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(changes(r.out), c.expected) << r.out;
        const auto csv = s.Run({"compare", "D", first, second, "--format", "csv"});
        EXPECT_EQ(csv.out.find("not compared") != std::string::npos, c.notCompared) << csv.out;
    }
}

// SnapShots are ordered by the moment they were made, not by their local-time names: a scan made
// after a change of time zone may carry an earlier name. A zone change alone modifies nothing.
TEST(ChangeSetCli, OrderAndDatesFollowTheRealMomentAcrossZones) {
    Drive s;
    write(s.dir / "d" / "a.txt", "a");
    s.cli.env = {{"TZ", "Europe/Berlin"}};
    const std::string berlin = s.Scan();
    write(s.dir / "d" / "b.txt", "b");
    ::sleep(1);  // the moments are whole seconds: the second scan must come after the first
    s.cli.env = {{"TZ", "America/New_York"}};
    const std::string newYork = s.Scan();
    ASSERT_LT(newYork, berlin);  // the later scan has the earlier name on the same day

    for (const std::vector<std::string>& args : {std::vector<std::string>{"compare", "D"},
                                                 {"compare", "D", berlin, newYork},
                                                 {"compare", "D", newYork, berlin}}) {
        const auto r = s.Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "+ D:\\B.TXT\n") << r.err;
    }
    const auto list = s.Run({"list", "D"});
    EXPECT_LT(list.out.find(berlin), list.out.find(newYork)) << list.out;
}

namespace {

// Runs a program by its name, without a shell; whether it ended with status 0.
bool runQuietly(std::vector<std::string> args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int none = ::open("/dev/null", O_WRONLY);
        ::dup2(none, 1);
        ::dup2(none, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void setModified(const fs::path& file, std::time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

}  // namespace

// A scan under a Finnish LC_TIME ("04.03.2024 05.06.07") and the next one under C: the moments are
// the same, and only the file touched between them is modified. The
// locale is compiled into the test's own folder, so the machine's locales stay as they are.
TEST(ChangeSetCli, ALocaleChangeAloneModifiesNothing) {
    Drive s;
    const fs::path locales = s.dir / "locales";
    fs::create_directories(locales);
    if (!runQuietly({"localedef", "-i", "fi_FI", "-f", "UTF-8", (locales / "fi_FI.UTF-8").string()}))
        GTEST_SKIP() << "localedef can't build fi_FI.UTF-8 here";
    constexpr std::time_t kAt = 1709521567;  // 04/03/2024 05:06:07 in Helsinki
    setModified(write(s.dir / "d" / "same.txt", "s"), kAt);
    setModified(write(s.dir / "d" / "touched.txt", "t"), kAt);

    s.cli.env = {{"LC_ALL", "fi_FI.UTF-8"}, {"LOCPATH", locales.string()}, {"TZ", "Europe/Helsinki"}};
    const std::string finnish = s.Scan();
    setModified(s.dir / "d" / "touched.txt", kAt + 3600);
    s.cli.env = {{"LC_ALL", "C"}, {"TZ", "Europe/Helsinki"}};
    const std::string plain = s.Scan();

    const auto r = s.Run({"compare", "D", finnish, plain});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Both moments in the comparing machine's own words.
    EXPECT_EQ(r.out, "* D:\\TOUCHED.TXT\tFile last modified changed from 04/03/2024 05:06:07 to 04/03/2024 06:06:07\n")
        << r.err;
}

// An older SnapShot without the records is compared with a new one as before; a SnapShot from a
// newer program is refused.
TEST(ChangeSetCli, OlderAndNewerFormats) {
    Drive s;
    constexpr std::time_t kAt = 1709521567;  // 04/03/2024 03:06:07 UTC
    s.cli.env = {{"TZ", "UTC"}};
    setModified(write(s.dir / "d" / "a.txt", "a"), kAt);
    const std::string older = s.Scan();
    // The same drive as a SnapShot of version 0 holds it: the texts alone.
    quorin::test::WriteSnapshotFile(s.Snapshot(older), {{"D:\\", "A.TXT", "1", "04/03/2024 03:06:07"}});
    write(s.dir / "d" / "b.txt", "b");
    fs::permissions(s.dir / "d" / "a.txt", fs::perms::all);
    const std::string newer = s.Scan();
    const auto r = s.Run({"compare", "D", older, newer});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "+ D:\\B.TXT\n") << r.err;

    {
        quorin::sqlite::Database db(s.Snapshot(newer), quorin::sqlite::OpenMode::ReadWrite);
        db.exec("PRAGMA user_version = 3;");
    }
    const auto refused = s.Run({"compare", "D", older, newer});
    EXPECT_EQ(refused.exitCode, 3) << refused.err;
    EXPECT_NE(refused.err.find("made by a newer version of Quorin"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");
}
