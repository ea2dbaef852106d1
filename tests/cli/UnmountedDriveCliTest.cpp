// A drive unmounted (umount -l) while quorin-cli scans it, alone or around a traced command: the
// run fails with the reason and a status that is not 0, and trace never runs its command without
// the SnapShots before it. The drive is a tmpfs the test mounts itself, among the machine's drives
// (a --drive folder stays in place when a mount under it goes); only that drive is scanned. The
// scan is held still with SIGSTOP while the drive goes, once it holds a folder of the drive open,
// so the unmount falls inside the walk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include "../scan/SnapshotRows.h"
#include "RunCli.h"
#include "store/SnapshotStore.h"

using namespace quorin;
using namespace quorin::test;
namespace fs = std::filesystem;

namespace {

struct MountedDrive : CliWorld {
    fs::path place = dir / "mnt";
    std::string letter;
    bool mounted = false;

    MountedDrive() {
        fs::create_directories(place);
        if (::mount("tmpfs", place.c_str(), "tmpfs", 0, "size=256m") != 0) return;
        mounted = true;
        // Enough folders that the walk is still under way when the test catches it.
        for (int i = 0; i < 100; ++i)
            for (int j = 0; j < 100; ++j) fs::create_directories(place / std::to_string(i) / std::to_string(j));
        std::istringstream drives(Run({"drives"}).out);
        for (std::string line; std::getline(drives, line);)
            if (line.size() > 2 && line.substr(2, line.find('\t', 2) - 2) == place.string()) letter = line.substr(0, 1);
    }
    ~MountedDrive() {
        if (mounted) ::umount2(place.c_str(), MNT_DETACH);
    }
    std::size_t count(const char* ext) const { return FilesWithExtension(home / "Data" / letter, ext).size(); }

    // Whether the process holds a folder below the drive's root open: its walk is under way.
    bool walksBelowRoot(pid_t pid) const {
        const std::string below = place.string() + "/";
        std::error_code ec;
        for (fs::directory_iterator it(fs::path("/proc") / std::to_string(pid) / "fd", ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code gone;
            if (fs::read_symlink(it->path(), gone).string().starts_with(below)) return true;
        }
        return false;
    }

    // Waits for the walk of a scan after `madeBefore` SnapShots to be under way, holds it still,
    // unmounts the drive and lets it go on.
    bool unmountDuringScan(pid_t pid, std::size_t madeBefore) {
        const auto walking = [&] { return count(".mdb") == madeBefore && count(".tmp") == 1 && walksBelowRoot(pid); };
        bool started = false;
        for (int i = 0; i < 60000 && !started; ++i) {
            started = walking();
            if (!started) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!started) return false;
        int status = 0;
        if (::kill(pid, SIGSTOP) != 0 || ::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) return false;
        const bool held = walking();
        if (::umount2(place.c_str(), MNT_DETACH) == 0) mounted = false;
        ::kill(pid, SIGCONT);
        return held && !mounted;
    }
};

}  // namespace

TEST(UnmountedDriveCli, ScanAndTraceFailWithTheReason) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    struct Case {
        const char* name;
        std::vector<std::string> command;  // after the drive: empty for a scan
        std::size_t madeBefore;            // SnapShots before the scan that is caught
        const char* err;
    };
    const Case cases[] = {
        {"scan", {}, 0, ""},
        {"trace, the SnapShot before the command", {"touch"}, 0, "touch was not run"},
        {"trace, the SnapShot after the command", {"true"}, 1, "true ended with exit status 0, but"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MountedDrive d;
        if (!d.mounted) GTEST_SKIP() << "can't mount";
        ASSERT_FALSE(d.letter.empty()) << "the tmpfs is no drive";
        const fs::path marker = d.dir / "marker";
        std::vector<std::string> args{"scan", d.letter};
        if (!c.command.empty()) {
            args = {"trace", "-d", d.letter, "--", c.command[0]};
            if (c.command[0] == "touch") args.push_back(marker.string());
        }
        const pid_t pid = d.Start(args);
        ASSERT_TRUE(d.unmountDuringScan(pid, c.madeBefore));
        const CliRun r = d.cli.Wait(pid);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("Drive " + d.letter + ": was unmounted during the scan"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(marker));
        EXPECT_EQ(d.count(".tmp"), 0u);
        EXPECT_EQ(d.count(".mdb"), c.madeBefore);
        EXPECT_EQ(r.out, "");
    }
}
