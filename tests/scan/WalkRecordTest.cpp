// What the walk hands over from real folders: each folder entered with its real path, each file
// with its real name, mode and owner, each folder it could not read with the system's reason, and
// each folder left out (do-not-scan entries in force, the program's own folders, other mounts).
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "RecordingSink.h"
#include "platform/linux/LinuxFolderListing.h"
#include "tests/TempDir.h"
#include "tests/Unprivileged.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// A drive rooted at a temporary folder, open to others so that nobody can walk it too.
struct Drive {
    TempDir dir;
    std::filesystem::path root = dir / "d";
    std::vector<std::filesystem::path> mounts;  // undone after the walk

    Drive() {
        std::filesystem::create_directories(root);
        ::chmod(dir.path().c_str(), 0755);
        ::chmod(root.c_str(), 0755);
    }
    ~Drive() {
        for (const auto& m : mounts) ::umount2(m.c_str(), MNT_DETACH);
    }
    void folder(const std::string& rel, mode_t mode = 0755) const {
        std::filesystem::create_directories(root / rel);
        ::chmod((root / rel).c_str(), mode);
    }
    void file(const std::string& rel, mode_t mode = 0644) const {
        std::ofstream(root / rel) << "x";
        ::chmod((root / rel).c_str(), mode);  // the test's umask must not decide
    }
    void link(const std::string& rel, const char* target) const { (void)::symlink(target, (root / rel).c_str()); }
    bool bind(const std::string& from, const std::string& to) {
        if (::mount((root / from).c_str(), (root / to).c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
        mounts.push_back(root / to);
        return true;
    }
};

std::string me() { return std::to_string(::geteuid()) + ":" + std::to_string(::getegid()); }

// The lines sorted (a folder's files come in the file system's order), "{me}" being the owner
// the test's own files get.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
    for (std::string& l : lines)
        if (const std::size_t at = l.find("{me}"); at != std::string::npos) l.replace(at, 4, me());
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The walk as nobody (as the test's own user when not root), its lines sent back through a file.
Recorded WalkAsNobody(const Drive& d, const ScanExclusion& exclusion) {
    const auto out = d.dir / "out";
    std::filesystem::create_directories(out);
    ::chmod(out.c_str(), 0777);
    const int code = RunUnprivileged([&] {
        LinuxFolderListing listing;
        const Recorded r = WalkAndRecord(listing, d.root, exclusion);
        std::ofstream file(out / "lines");
        for (const std::string& l : r.lines) file << l << '\n';
        return r.result.empty() ? 0 : 3;
    });
    Recorded r;
    if (code != 0) r.result = "child ended with " + std::to_string(code);
    std::ifstream file(out / "lines");
    for (std::string l; std::getline(file, l);) r.lines.push_back(l);
    return r;
}

}  // namespace

TEST(WalkRecord, WhatTheWalkHandsOverFromRealFolders) {
    struct Case {
        const char* what;
        bool needsRoot;  // chown and mount (CI runs as root)
        bool asNobody;
        std::function<bool(Drive&, ScanExclusion&)> build;  // false: mounting is not permitted here
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"case twins keep their real names; modes as listed; folders with their real paths",
         false,
         false,
         [](Drive& d, ScanExclusion&) {
             d.file("abc", 0644);
             d.file("ABC", 0600);
             d.file("run.sh", 0755);
             d.link("ln", "abc");
             d.folder("Dir");
             d.file("Dir/x");
             d.folder("dir");
             d.file("dir/y");
             d.folder("dir/caf\xc3\xa9 it's");
             d.file("dir/caf\xc3\xa9 it's/z", 0444);
             return true;
         },
         {"folder C:\\ = ", "file C:\\ABC abc 100644 {me}", "file C:\\ABC ABC 100600 {me}",
          "file C:\\RUN.SH run.sh 100755 {me}", "file C:\\LN ln 120777 {me}", "folder C:\\DIR\\ = Dir",
          "file C:\\DIR\\X x 100644 {me}", "folder C:\\DIR\\ = dir", "file C:\\DIR\\Y y 100644 {me}",
          "folder C:\\DIR\\CAF\xc3\xa9 IT'S\\ = dir/caf\xc3\xa9 it's",
          "file C:\\DIR\\CAF\xc3\xa9 IT'S\\Z z 100444 {me}"}},

        // A missing folder, or one below a folder left out, is no folder left out.
        {"do-not-scan folders are handed over where the walk meets them, and only there",
         false,
         false,
         [](Drive& d, ScanExclusion& e) {
             d.folder("skip/inner");
             d.file("skip/f");
             d.folder("keep");
             d.file("keep/g");
             e = {true,
                  {"C:\\SKIP\\", "C:\\GONE\\", "C:\\KEEP\\GONE\\", "C:\\SKIP\\INNER\\", "D:\\SKIP\\", "C:\\skip\\",
                   "C:\\KEEP", "C:\\SKIP\\"}};
             return true;
         },
         {"folder C:\\ = ", "folder C:\\KEEP\\ = keep", "file C:\\KEEP\\G g 100644 {me}", "excluded C:\\SKIP\\"}},

        {"a drive whose root is on the do-not-scan list is handed over as excluded, nothing walked",
         false,
         false,
         [](Drive& d, ScanExclusion& e) {
             d.file("f");
             e = {true, {"C:\\"}};
             return true;
         },
         {"excluded C:\\"}},

        {"with the switch off nothing is left out or handed over as excluded",
         false,
         false,
         [](Drive& d, ScanExclusion& e) {
             d.folder("skip");
             d.file("skip/f");
             e = {false, {"C:\\SKIP\\"}};
             return true;
         },
         {"folder C:\\ = ", "folder C:\\SKIP\\ = skip", "file C:\\SKIP\\F f 100644 {me}"}},

        // The Data folder is named through a link; the settings folder's name has a blank; a
        // sibling whose name starts like Data is walked.
        {"the program's own folders on the drive are excluded by real path, never walked",
         false,
         false,
         [](Drive& d, ScanExclusion& e) {
             d.folder("app/Data/C");
             d.file("app/Data/C/snap.tmp");
             d.folder("app/Data2");
             d.file("app/Data2/y");
             d.folder("cfg/Korvela Quorin");
             d.file("cfg/Korvela Quorin/settings.ini");
             d.link("via", "app");
             e.ownFolders = {d.root / "via" / "Data", d.root / "cfg" / "Korvela Quorin", "/nowhere/else"};
             return true;
         },
         {"excluded C:\\APP\\DATA\\", "excluded C:\\CFG\\KORVELA QUORIN\\", "folder C:\\ = ", "folder C:\\APP\\ = app",
          "folder C:\\APP\\DATA2\\ = app/Data2", "file C:\\APP\\DATA2\\Y y 100644 {me}", "folder C:\\CFG\\ = cfg",
          "file C:\\VIA via 120777 {me}"}},

        {"a folder nobody can list is handed over with the system's reason; its siblings are walked",
         false,
         true,
         [](Drive& d, ScanExclusion&) {
             d.folder("open");
             d.file("open/seen.txt");
             d.folder("locked");
             d.file("locked/hidden.txt");
             d.folder("locked/deeper");
             d.file("after.txt");
             ::chmod((d.root / "locked").c_str(), 0);
             return true;
         },
         {"folder C:\\ = ", "folder C:\\OPEN\\ = open", "file C:\\OPEN\\SEEN.TXT seen.txt 100644 {me}",
          "file C:\\AFTER.TXT after.txt 100644 {me}", "unread C:\\LOCKED\\ Permission denied"}},

        {"mode and owner after chmod and chown",
         true,
         false,
         [](Drive& d, ScanExclusion&) {
             d.file("given", 0640);
             if (::chown((d.root / "given").c_str(), 1234, 5678) != 0) return false;
             ::chmod((d.root / "given").c_str(), 04750);  // after chown, which clears set-user-id
             return true;
         },
         {"folder C:\\ = ", "file C:\\GIVEN given 104750 1234:5678"}},

        // Last: a bind mount that is not permitted here skips the test after the rows above.
        {"a bind mount of the drive's own file system is another mount: walked once, its mount point an empty folder",
         true,
         false,
         [](Drive& d, ScanExclusion&) {
             d.folder("src");
             d.file("src/s.txt");
             d.folder("mnt");
             return d.bind("src", "mnt");
         },
         {"folder C:\\ = ", "folder C:\\MNT\\ = mnt", "folder C:\\SRC\\ = src",
          "file C:\\SRC\\S.TXT s.txt 100644 {me}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) continue;
        Drive d;
        ScanExclusion exclusion;
        if (!c.build(d, exclusion)) GTEST_SKIP() << "not permitted here: " << c.what;
        if (c.asNobody) {
            const Recorded r = WalkAsNobody(d, exclusion);
            ::chmod((d.root / "locked").c_str(), 0755);
            EXPECT_EQ(r.result, "");
            EXPECT_EQ(Sorted(r.lines), Sorted(c.want));
            continue;
        }
        // Both sources of mount ids give the same walk, and so do folders read whole when opened
        // (one held level: every subfolder).
        for (MountIds ids : {MountIds::Statx, MountIds::Table}) {
            for (int held : {64, 1}) {
                LinuxFolderListing listing(held, ids);
                const Recorded r = WalkAndRecord(listing, d.root, exclusion);
                EXPECT_EQ(r.result, "");
                EXPECT_EQ(Sorted(r.lines), Sorted(c.want))
                    << "mount ids " << static_cast<int>(ids) << ", held " << held;
            }
        }
    }
}
