// The Scan command over drives rooted at temporary folders: which drives get a SnapShot, and
// what each ending leaves on disk.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "SnapshotRows.h"
#include "platform/linux/LinuxFolderListing.h"
#include "platform/testing/FakeFolderListing.h"
#include "platform/testing/FakeMountWatch.h"
#include "platform/testing/MemorySettingsStore.h"
#include "scan/ScanCommand.h"
#include "store/SnapName.h"
#include "store/SnapshotReader.h"
#include "tests/TempDir.h"

using namespace quorin;
using namespace quorin::test;

namespace {

constexpr std::time_t kMoment = 1150000000;  // June 2006

struct Machine {
    explicit Machine(const std::filesystem::path& data) : store(data) {}
    TempDir dir;
    FakeDriveInfo drives;
    SnapshotStore store;
    MemorySettingsStore settings;
    FakeClock clock{kMoment};
    LinuxFolderListing listing;
    FakeMountWatch mounts;

    ScanSources sources() { return {drives, store, settings, clock, listing, &mounts}; }
    // A drive rooted at a folder of this test, with one file and one subfolder.
    void addDrive(char letter, bool ready) {
        const std::string root(1, static_cast<char>(letter + 32));
        dir.write(root + "/top.txt", "top");
        dir.write(root + "/sub/inner.txt", "inner");
        Drive d;
        d.letter = letter;
        d.ready = ready;
        d.mountPoint = dir / root;
        drives.drives().push_back(d);
    }
    std::vector<std::filesystem::path> files(char letter, const char* ext) const {
        return FilesWithExtension(store.DriveFolder(letter), ext);
    }
};

std::string stemAt(std::time_t t) { return EncodeSnapName(FormatDateTimeText(LocalDateTime(t))); }

}  // namespace

TEST(ScanCommand, DrivesNotReadyArePassedOverAndTheRestScanned) {
    TempDir data;
    Machine m(data / "Data");
    m.addDrive('D', true);
    m.addDrive('E', false);
    m.addDrive('F', true);
    std::vector<std::string> statuses;
    WorkContext work;
    work.status = [&](std::string_view s) { statuses.emplace_back(s); };

    const ScanOutcome out = RunScan({"D:", "E:", "F:"}, m.sources(), work);
    EXPECT_EQ(out.end, ScanEnd::Completed);
    EXPECT_EQ(out.lastDrive, "F:");
    EXPECT_EQ(out.notReady, (std::vector<std::string>{"E:"}));
    EXPECT_EQ(out.made, (std::vector<std::string>{DecodeSnapName(stemAt(kMoment)), DecodeSnapName(stemAt(kMoment))}));
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Drive E: is not ready!"), statuses.end());
    EXPECT_FALSE(std::filesystem::exists(m.store.DriveFolder('E')));  // not even its folder
    for (char letter : {'D', 'F'}) {
        ASSERT_EQ(m.files(letter, ".mdb").size(), 1u) << letter;
        EXPECT_TRUE(m.files(letter, ".tmp").empty());
        const std::string p(1, letter);
        EXPECT_EQ(FullNames(ReadRows(m.files(letter, ".mdb")[0]), true),
                  (std::vector<std::string>{p + ":\\SUB\\INNER.TXT", p + ":\\TOP.TXT"}));
    }

    // The last drive looked up is the tab to select, ready or not, known or not.
    const ScanOutcome last = RunScan({"D:", "Q:"}, m.sources(), work);
    EXPECT_EQ(last.lastDrive, "Q:");
    EXPECT_EQ(last.notReady, (std::vector<std::string>{"Q:"}));
    EXPECT_EQ(m.files('D', ".mdb").size(), 2u);  // same second: the new one moved on a second
}

TEST(ScanCommand, StopDuringTheSecondDriveKeepsTheFirstAndLeavesNothingElse) {
    for (const int version : {1, kSnapshotFormat2}) {
        SCOPED_TRACE(version);
        TempDir data;
        Machine m(data / "Data");
        m.addDrive('D', true);
        m.addDrive('E', true);
        m.addDrive('F', true);
        bool stop = false;
        WorkContext work;
        work.stopFlag = &stop;
        work.status = [&](std::string_view s) {
            if (s.rfind("E:\\", 0) == 0) stop = true;
        };
        ScanSources sources = m.sources();
        sources.formatVersion = version;
        const ScanOutcome out = RunScan({"D:", "E:", "F:"}, sources, work);
        EXPECT_EQ(out.end, ScanEnd::Stopped);
        EXPECT_EQ(out.made.size(), 1u);
        EXPECT_EQ(m.files('D', ".mdb").size(), 1u);
        EXPECT_TRUE(m.files('E', ".mdb").empty());
        EXPECT_TRUE(m.files('E', ".tmp").empty());
        EXPECT_FALSE(std::filesystem::exists(m.store.DriveFolder('F')));
    }
}

// A mount change that leaves the drive in place changes nothing; a drive that is unmounted during
// its walk ends the scan with a message and leaves nothing of it, but the SnapShots made before.
TEST(ScanCommand, ADriveUnmountedDuringItsWalkEndsTheScan) {
    TempDir data;
    Machine m(data / "Data");
    m.addDrive('D', true);
    m.addDrive('E', true);
    m.addDrive('F', true);
    WorkContext work;
    work.status = [&](std::string_view s) {
        if (s.rfind("E:", 0) == 0 || s.rfind("G:", 0) == 0)
            std::erase_if(m.drives.drives(), [&s](const Drive& d) { return d.letter == s[0]; });
        m.mounts.Signal();
    };
    const ScanOutcome out = RunScan({"D:", "E:", "F:"}, m.sources(), work);
    EXPECT_EQ(out.end, ScanEnd::Failed);
    EXPECT_EQ(out.message, "Drive E: was unmounted during the scan. Its SnapShot was not made.");
    EXPECT_EQ(out.code, StatusCode::NotReady);  // a failure: never the exit status of success
    EXPECT_EQ(out.made.size(), 1u);
    EXPECT_EQ(m.files('D', ".mdb").size(), 1u);
    EXPECT_TRUE(m.files('E', ".mdb").empty());
    EXPECT_TRUE(m.files('E', ".tmp").empty());
    EXPECT_FALSE(std::filesystem::exists(m.store.DriveFolder('F')));

    // A drive without subfolders gives the walk no yield after its first file: gone all the same.
    m.dir.write("g/only.txt", "only");
    m.drives.drives().push_back(Drive{});
    m.drives.drives().back().letter = 'G';
    m.drives.drives().back().ready = true;
    m.drives.drives().back().mountPoint = m.dir / "g";
    const ScanOutcome flat = RunScan({"G:"}, m.sources(), work);
    EXPECT_EQ(flat.end, ScanEnd::Failed);
    EXPECT_EQ(flat.code, StatusCode::NotReady);
    EXPECT_TRUE(m.files('G', ".mdb").empty());
}

TEST(ScanCommand, StaleTmpIsReplacedAndAnExistingSnapshotNeverOverwritten) {
    TempDir data;
    Machine m(data / "Data");
    m.addDrive('D', true);
    ASSERT_TRUE(m.store.EnsureDriveFolder('D'));
    const auto older = m.store.DriveFolder('D') / (stemAt(kMoment) + ".mdb");
    const auto stale = m.store.DriveFolder('D') / (stemAt(kMoment + 1) + ".tmp");
    std::ofstream(older) << "older SnapShot";
    std::ofstream(stale) << "left by a killed run";

    const ScanOutcome out = RunScan({"D:"}, m.sources(), {});
    ASSERT_EQ(out.end, ScanEnd::Completed) << out.message;
    EXPECT_EQ(ReadAll(older), "older SnapShot");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(ReadRows(m.store.DriveFolder('D') / (stemAt(kMoment + 1) + ".mdb")).size(), 2u);
}

TEST(ScanCommand, AnUnreadableRootFailsInsteadOfGivingAnEmptySnapshot) {
    TempDir data;
    Machine m(data / "Data");
    Drive d;
    d.letter = 'G';
    d.ready = true;
    d.mountPoint = m.dir / "gone";
    m.drives.drives().push_back(d);
    const ScanOutcome out = RunScan({"G:"}, m.sources(), {});
    EXPECT_EQ(out.end, ScanEnd::Failed);
    EXPECT_NE(out.message.find("drive G:"), std::string::npos) << out.message;
    EXPECT_TRUE(m.files('G', ".mdb").empty());
    EXPECT_TRUE(m.files('G', ".tmp").empty());
}

// A full disk: the message names the drive and the reason, nothing of that drive is left, and
// the SnapShot made before stays readable. The test mounts a tiny tmpfs of its own (root only).
TEST(ScanCommand, FullDiskFailsCleanlyAndKeepsEarlierSnapshots) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    for (const int version : {1, kSnapshotFormat2}) {
        SCOPED_TRACE(version);
        TempDir data;
        if (::mount("tmpfs", data.path().c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "can't mount";
        struct Unmount {
            std::filesystem::path p;
            ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
        } unmount{data.path()};
        Machine m(data / "Data");
        m.addDrive('D', true);
        m.addDrive('F', true);
        const std::string folder(200, 'f');
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 100; ++j)
                m.dir.write("f/" + folder + std::to_string(i) + "/file" + std::to_string(j), "");
        ScanSources sources = m.sources();
        sources.formatVersion = version;

        ASSERT_EQ(RunScan({"D:"}, sources, {}).end, ScanEnd::Completed);
        const auto earlier = m.files('D', ".mdb");
        ASSERT_EQ(earlier.size(), 1u);

        const ScanOutcome out = RunScan({"F:"}, sources, {});
        EXPECT_EQ(out.end, ScanEnd::Failed);
        EXPECT_NE(out.message.find("drive F:"), std::string::npos) << out.message;
        EXPECT_NE(out.message.find("full"), std::string::npos) << out.message;
        EXPECT_TRUE(m.files('F', ".mdb").empty());
        EXPECT_TRUE(m.files('F', ".tmp").empty());
        EXPECT_EQ(ReadRows(earlier[0]).size(), 2u);
    }
}

// Sparse files on a tmpfs may claim nearly 2^63 bytes each: the SnapShot's total stops at the
// largest it can store instead of turning negative.
TEST(ScanCommand, TotalBytesStopAtTheLargestStored) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    TempDir data;
    Machine m(data / "Data");
    m.addDrive('H', true);
    const std::filesystem::path place = m.drives.drives().back().mountPoint;
    if (::mount("tmpfs", place.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "can't mount";
    struct Unmount {
        std::filesystem::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{place};
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    for (const auto& [name, size] : {std::pair{"most", kMost}, {"one", std::int64_t{1}}, {"half", kMost / 2}}) {
        const auto file = m.dir.write("h/" + std::string(name), "");
        ASSERT_EQ(::truncate(file.c_str(), size), 0) << name;
    }

    ASSERT_EQ(RunScan({"H:"}, m.sources(), {}).end, ScanEnd::Completed);
    const auto made = m.files('H', ".mdb");
    ASSERT_EQ(made.size(), 1u);
    auto reader = SnapshotReader::Open(made[0], "huge", kSnapshotFormat2);
    ASSERT_TRUE(reader) << reader.message();
    ASSERT_TRUE((*reader)->Made());
    EXPECT_EQ((*reader)->Made()->files, 3);
    EXPECT_EQ((*reader)->Made()->bytes, kMost);
}

// The store's Data folder and the settings folder lie on the scanned drive: none of their files
// becomes a row (the drive's lock and the SnapShot being written among them).
TEST(ScanCommand, TheProgramsOwnFoldersOnTheDriveAreNotRecorded) {
    TempDir data;
    Machine m(data / "Data");
    m.addDrive('D', true);
    m.dir.write("d/cfg/settings.ini", "[Settings]\n");
    const SnapshotStore inside(m.dir / "d" / "app" / "Data");
    const ScanSources sources{m.drives, inside, m.settings, m.clock, m.listing, &m.mounts, m.dir / "d" / "cfg"};
    const ScanOutcome out = RunScan({"D:"}, sources, {});
    ASSERT_EQ(out.end, ScanEnd::Completed) << out.message;
    const auto made = FilesWithExtension(inside.DriveFolder('D'), ".mdb");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(FullNames(ReadRows(made[0]), true), (std::vector<std::string>{"D:\\SUB\\INNER.TXT", "D:\\TOP.TXT"}));
}

// The folders each SnapShot could not read add up over the drives of one command.
TEST(ScanCommand, UnreadFoldersAreCountedOverTheCommand) {
    TempDir data;
    Machine m(data / "Data");
    m.addDrive('D', true);
    m.addDrive('F', true);
    FakeFolderListing listing;
    listing.root.file("f");
    listing.root.folder("a").unreadable = "Permission denied";
    listing.root.folder("b").unreadable = "Input/output error";
    const ScanSources sources{m.drives, m.store, m.settings, m.clock, listing, &m.mounts};
    EXPECT_EQ(RunScan({"D:"}, sources, {}).unread, 2u);
    ScanCounters counters;
    counters.unread = 7;  // a progress display's own count does not leak into the outcome
    EXPECT_EQ(RunScan({"D:", "F:"}, sources, {}, &counters).unread, 4u);
}

namespace {

std::string FileLine(const Facts2::File& f) {
    char line[256];
    std::snprintf(line, sizeof line, "%lld %lld %lld %lld %o %u:%u %llu %llu", static_cast<long long>(f.folder),
                  static_cast<long long>(f.size), static_cast<long long>(f.mtimeNs), static_cast<long long>(f.ctimeNs),
                  f.mode, f.uid, f.gid, static_cast<unsigned long long>(f.ino),
                  static_cast<unsigned long long>(f.links));
    return f.name + " " + line + (f.target ? " -> " + *f.target : "");
}

}  // namespace

// Format 2 keeps every fact the listing gave: folders by real path with Ids in the order of their
// paths compared name by name as bytes ("a/b" before "a-b"), twins apart, a link's target, a
// name that is no UTF-8, times before 1970, a folder that could not be read by its path, and the
// do-not-scan entries by stored form.
TEST(ScanCommand, Format2KeepsEveryFactOfTheWalk) {
    TempDir data;
    Machine m(data / "Data");
    m.addDrive('D', true);
    m.settings.WriteSetting("ExcludeS", "e1", "D:\\SKIP\\");
    FakeFolderListing listing;
    FakeNode& root = listing.root;
    root.file("top.txt", 3, 1150000000);
    FakeNode& top = root.children.back();
    top.nanos = 250;
    top.ctimeNs = 1150000001000000007;
    top.mode = 0100600;
    top.uid = 1000;
    top.gid = 100;
    top.ino = 11;
    top.links = 2;
    root.file("link", 7, -2);
    FakeNode& link = root.children.back();
    link.nanos = 500000000;  // -1.5 s
    link.mode = 0120777;
    link.target = "top.txt";
    link.ino = 12;
    root.file("\xff\xfe.bin", 1);
    FakeNode& a = root.folder("a");
    a.file("in-a").folder("b").file("in-b");
    root.folder("A").file("IN-A");
    root.folder("a-b").file("x");
    FakeNode& locked = root.folder("locked");
    locked.file("hidden");
    locked.unreadable = "Permission denied";
    root.folder("skip").file("never");
    ScanSources sources{m.drives, m.store, m.settings, m.clock, listing, &m.mounts};
    sources.formatVersion = kSnapshotFormat2;

    const ScanOutcome out = RunScan({"D:"}, sources, {});
    ASSERT_EQ(out.end, ScanEnd::Completed) << out.message;
    const auto made = m.files('D', ".mdb");
    ASSERT_EQ(made.size(), 1u);
    const Facts2 facts = ReadFacts2(made[0]);

    std::vector<std::string> folders;
    for (const FolderFacts& f : facts.folders) folders.push_back(std::to_string(f.id) + " [" + f.rel + "] " + f.put);
    EXPECT_EQ(folders, (std::vector<std::string>{"1 [] D:\\", "2 [A] D:\\A\\", "3 [a] D:\\A\\", "4 [a/b] D:\\A\\B\\",
                                                 "5 [a-b] D:\\A-B\\"}));
    std::vector<std::string> files;
    for (const Facts2::File& f : facts.files) files.push_back(FileLine(f));
    EXPECT_EQ(files, (std::vector<std::string>{
                         "link 1 7 -1500000000 0 120777 0:0 12 1 -> top.txt",
                         "top.txt 1 3 1150000000000000250 1150000001000000007 100600 1000:100 11 2",
                         "\xff\xfe.bin 1 1 0 0 100644 0:0 0 1",
                         "IN-A 2 0 0 0 100644 0:0 0 1",
                         "in-a 3 0 0 0 100644 0:0 0 1",
                         "in-b 4 0 0 0 100644 0:0 0 1",
                         "x 5 0 0 0 100644 0:0 0 1",
                     }));
    ASSERT_EQ(facts.unread.size(), 1u);
    EXPECT_EQ(facts.unread[0].put, "D:\\LOCKED\\");
    EXPECT_EQ(facts.unread[0].rel, "locked");
    EXPECT_EQ(facts.unread[0].reason, "Permission denied");
    EXPECT_EQ(facts.excluded, (std::vector<std::string>{"D:\\SKIP\\"}));
    EXPECT_EQ(facts.made.root, m.drives.drives()[0].mountPoint.native());
    EXPECT_EQ(facts.made.drive, "D");
    EXPECT_EQ(facts.made.utc, kMoment);
    EXPECT_EQ(facts.made.files, 7);
    EXPECT_EQ(facts.made.folders, 5);
}

// On a real folder the facts are the system's own: times to the nanosecond (before 1970 too),
// inode and link count of a hard link, a symbolic link with its target and the link's own size.
TEST(ScanCommand, Format2TakesTheFactsOfTheSystem) {
    TempDir data;
    Machine m(data / "Data");
    m.addDrive('D', true);
    const std::filesystem::path d = m.drives.drives()[0].mountPoint;
    const std::string odd = "\xff\xfe.bin";
    m.dir.write("d/" + odd, "odd");
    const timespec times[2] = {{0, UTIME_OMIT}, {-2, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (d / odd).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    std::filesystem::create_hard_link(d / "top.txt", d / "sub" / "hard");
    std::filesystem::create_symlink("top.txt", d / "link");
    ScanSources sources = m.sources();
    sources.formatVersion = kSnapshotFormat2;

    ASSERT_EQ(RunScan({"D:"}, sources, {}).end, ScanEnd::Completed);
    const auto made = m.files('D', ".mdb");
    ASSERT_EQ(made.size(), 1u);
    const Facts2 facts = ReadFacts2(made[0]);
    std::vector<std::string> seen;
    for (const Facts2::File& f : facts.files) {
        const std::string rel = facts.folders.at(static_cast<std::size_t>(f.folder - 1)).rel;
        const std::filesystem::path path = rel.empty() ? d / f.name : d / rel / f.name;
        seen.push_back(rel + "/" + f.name);
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(f.size, st.st_size) << path;
        EXPECT_EQ(f.mtimeNs, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec) << path;
        EXPECT_EQ(f.ctimeNs, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec) << path;
        EXPECT_EQ(f.mode, st.st_mode) << path;
        EXPECT_EQ(f.ino, st.st_ino) << path;
        EXPECT_EQ(f.links, st.st_nlink) << path;
        EXPECT_EQ(f.target, S_ISLNK(st.st_mode) ? std::optional<std::string>("top.txt") : std::nullopt) << path;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"/link", "/top.txt", "/" + odd, "sub/hard", "sub/inner.txt"}));
    EXPECT_EQ(facts.find("", odd)->mtimeNs, -1500000000);
    EXPECT_EQ(facts.find("sub", "hard")->links, 2u);
    EXPECT_EQ(facts.find("sub", "hard")->ino, facts.find("", "top.txt")->ino);
}
