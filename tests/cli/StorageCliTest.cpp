// Where quorin-cli keeps its files, run as a hostile neighbour, a read-only medium and a careless
// script would meet it: folders others can write are refused, planted links are not followed,
// SnapShots that can't be written are still compared, and result files never outlive their run.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "RunCli.h"
#include "platform/FileLock.h"
#include "store/SnapshotStore.h"

using namespace quorin;
using namespace quorin::test;
namespace fs = std::filesystem;

namespace {

struct Storage : CliWorld {
    Storage() { driveD = dir / "d"; }
    fs::path data = home / "Data";

    // Two SnapShots, the second with new.txt and `more` other new files.
    void ScanTwice(int more = 0) {
        dir.write("d/old.txt", "o");
        ASSERT_EQ(Run({"scan", "D"}).exitCode, 0);
        dir.write("d/new.txt", "n");
        for (int i = 0; i < more; ++i)
            dir.write("d/more/a file with a name long enough to fill " + std::to_string(i), "");
        const auto r = Run({"scan", "D"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    fs::path results() const { return dir / "config" / "cache" / "Korvela Quorin" / "D"; }
};

std::vector<std::string> privateResults(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("tempcomp-", 0) == 0) found.push_back(it->path().filename());
    return found;
}

bool mountTmpfs(const fs::path& where) {
    return ::geteuid() == 0 && ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=4m,mode=0755") == 0;
}

}  // namespace

// Another user who could write there could swap a SnapShot for an older one: every command that
// reads or writes the drive's SnapShots refuses, naming the folder and why.
TEST(StorageCli, FoldersOthersCanWriteAreRefused) {
    struct Case {
        const char* name;
        std::function<void(const Storage&)> spoil;
        const char* folder;
        const char* reason;
        bool needsRoot;
    };
    const std::vector<Case> cases{
        {"Data writable by every user", [](const Storage& s) { ::chmod(s.data.c_str(), 0777); }, "Data",
         "every user can write in it", false},
        {"a drive folder as open as /tmp", [](const Storage& s) { ::chmod((s.data / "D").c_str(), 01777); }, "Data/D",
         "every user can write in it", false},
        {"a drive folder of another user",
         [](const Storage& s) { ASSERT_EQ(::chown((s.data / "D").c_str(), kNobody, kNobody), 0); }, "Data/D",
         "it belongs to nobody", true},
        {"a drive folder a shared group can write",
         [](const Storage& s) {
             ASSERT_EQ(::chown((s.data / "D").c_str(), 0, kNobody), 0);
             ::chmod((s.data / "D").c_str(), 0775);
         },
         "Data/D", "the members of group nogroup can write in it", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !RunsAsRoot()) continue;
        Storage s;
        s.ScanTwice();
        c.spoil(s);
        for (const std::vector<std::string>& args : {std::vector<std::string>{"list", "D"},
                                                     {"compare", "D"},
                                                     {"scan", "D"},
                                                     {"comment", "D", "1", "x"},
                                                     {"delete", "D", "1"}}) {
            const auto r = s.Run(args);
            EXPECT_EQ(r.exitCode, 1) << args[0] << ": " << r.err;
            EXPECT_NE(r.err.find("The folder " + (s.home / c.folder).string() +
                                 " can't be trusted with SnapShots: " + c.reason),
                      std::string::npos)
                << args[0] << ": " << r.err;
            EXPECT_EQ(r.out, "") << args[0];
        }
    }
}

TEST(StorageCli, ADriveFolderThatIsAFileIsNamed) {
    Storage s;
    s.dir.write("home/Data/D", "not a folder");
    const auto r = s.Run({"list", "D"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find((s.data / "D").string() + ": a file of that name is in the way"), std::string::npos) << r.err;
}

// SQLite may read a name that starts with "file:" as a URI; the Data folder is always a folder.
TEST(StorageCli, ARelativeDataFolderNamedLikeAUriIsAFolder) {
    Storage s;
    s.cli.cwd = s.dir.path();
    s.home = "file:qd";
    s.ScanTwice();
    const auto listed = s.Run({"list", "D"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2) << listed.out;
    const auto r = s.Run({"compare", "D"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "+ D:\\NEW.TXT\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir / "file:qd" / "Data" / "D"), fs::directory_iterator()), 3)
        << "two SnapShots and the lock";
}

// Links planted where the temporary files of a comment and of a drive's place mark used to go.
TEST(StorageCli, PlantedLinksAreNotFollowed) {
    Storage s;
    const fs::path victim = s.dir.write("victim", "secret");
    ::chmod(victim.c_str(), 0600);
    s.ScanTwice();
    const std::string listed = s.Run({"list", "D"}).out;
    const std::string first = listed.substr(0, listed.find('\t'));
    const fs::path comment = SnapshotStore(s.data).CommentPath('D', first);
    fs::create_symlink(victim, comment.string() + ".new");
    EXPECT_EQ(s.Run({"comment", "D", "1", "text"}).exitCode, 0);
    EXPECT_EQ(ReadAll(comment), "text\r\n");
    EXPECT_TRUE(fs::is_symlink(comment.string() + ".new"));
    EXPECT_EQ(ReadAll(victim), "secret");

    // Without --drive the machine's drives are listed, and each lettered one gets its place mark:
    // a drive of our own makes sure there is one.
    if (!RunsAsRoot()) return;
    fs::create_directories(s.dir / "mnt");
    if (!mountTmpfs(s.dir / "mnt")) return;
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{s.dir / "mnt"};
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        fs::create_directories(s.data / std::string(1, letter));
        fs::create_symlink(victim, s.data / std::string(1, letter) / ".place.new");
    }
    const auto drives = s.cli.Run({"--data", s.home.string(), "drives"});
    EXPECT_EQ(drives.exitCode, 0) << drives.err;
    const std::size_t at = drives.out.find("\t" + (s.dir / "mnt").string() + "\t");
    ASSERT_NE(at, std::string::npos) << drives.out;
    const std::string letter = drives.out.substr(drives.out.rfind('\n', at) + 1, 1);
    EXPECT_EQ(ReadAll(s.data / letter / ".place"), (s.dir / "mnt").string() + "\n");
    EXPECT_EQ(ReadAll(victim), "secret");
}

// The comparison reads the SnapShots and needs no right to write beside them: its result goes to
// the user's cache folder.
TEST(StorageCli, SnapshotsThatCantBeWrittenAreCompared) {
    if (!RunsAsRoot()) GTEST_SKIP() << "mounting and taking nobody's rights need root";
    Storage s;
    fs::create_directories(s.home);
    if (!mountTmpfs(s.home)) GTEST_SKIP() << "can't mount";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{s.home};
    s.ScanTwice();

    // Read but not write: nobody, in a folder of root's.
    ::chmod(s.dir.path().c_str(), 0755);
    fs::create_directories(s.dir / "nobody");
    ::chmod((s.dir / "nobody").c_str(), 0777);
    s.cli.env = {{"XDG_CACHE_HOME", (s.dir / "nobody").string()}};
    s.cli.asNobody = true;
    const auto asNobody = s.Run({"compare", "D"});
    EXPECT_EQ(asNobody.exitCode, 0) << asNobody.err;
    EXPECT_EQ(asNobody.out, "+ D:\\NEW.TXT\n");
    struct stat cache {};
    ASSERT_EQ(::stat((s.dir / "nobody" / "Korvela Quorin").c_str(), &cache), 0);
    EXPECT_EQ(cache.st_mode & 0777, 0700u);
    EXPECT_EQ(cache.st_uid, static_cast<uid_t>(kNobody));

    // A medium mounted read-only, as root.
    s.cli.env.clear();
    s.cli.asNobody = false;
    ASSERT_EQ(::mount(nullptr, s.home.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const auto readOnly = s.Run({"compare", "D", "1", "2"});
    EXPECT_EQ(readOnly.exitCode, 0) << readOnly.err;
    EXPECT_EQ(readOnly.out, "+ D:\\NEW.TXT\n");
    EXPECT_EQ(privateResults(s.results()), std::vector<std::string>{});
}

// A run's result file goes however the run ends, a reader of its output that went away
// included; one that a killed run left goes with the next run that is alone with the folder.
TEST(StorageCli, ResultFilesNeverOutliveTheirRun) {
    Storage s;
    s.ScanTwice(400);  // more than a buffer of output: the report is cut while it is printed
    s.cli.readerGone = true;
    EXPECT_EQ(s.Run({"compare", "D"}).exitCode, 128 + SIGPIPE);
    EXPECT_EQ(privateResults(s.results()), std::vector<std::string>{});
    s.cli.readerGone = false;

    const fs::path dead = s.results() / "tempcomp-00000000deadbeef.tmp";
    std::ofstream(dead) << "left by a killed run";
    {
        // Another run still comparing: the file may be its own.
        auto other = FileLock::AcquireShared(s.results() / "results.lock", std::chrono::milliseconds(0));
        ASSERT_TRUE(other && *other) << other.message();
        EXPECT_EQ(s.Run({"compare", "D"}).exitCode, 0);
        EXPECT_TRUE(fs::exists(dead));
    }
    EXPECT_EQ(s.Run({"compare", "D"}).exitCode, 0);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_EQ(privateResults(s.results()), std::vector<std::string>{});
}

TEST(StorageCli, ADamagedSettingsFileThatCantBeSetAsideIsToldOnStandardError) {
    Storage s;
    const fs::path folder = s.dir / "config" / "Korvela Quorin";
    fs::create_directories(folder);
    if (!mountTmpfs(folder)) GTEST_SKIP() << "mounting needs root";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{folder};
    s.dir.write("config/Korvela Quorin/settings.ini", "[Broken\n");
    s.dir.write("d/a.txt", "a");
    ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const auto r = s.Run({"scan", "D"});  // reads the do-not-scan list
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("quorin-cli: The settings file " + (folder / "settings.ini").string() +
                         " is damaged and can't be set aside ("),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Read-only file system"), std::string::npos) << r.err;
}
