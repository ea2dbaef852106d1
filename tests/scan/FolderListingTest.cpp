// The Linux listing against real folders: every file is one row with its name whole, whatever
// its bytes, depth or kind, and nothing outside the walked file system is read.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "RecordingSink.h"
#include "WalkToRows.h"
#include "platform/linux/LinuxFolderListing.h"
#include "store/Collation.h"
#include "tests/Unprivileged.h"

using namespace quorin;
using namespace quorin::test;

namespace {

const Row* find(const std::vector<Row>& rows, std::string_view full) {
    for (const Row& r : rows)
        if (r.put + r.name == full) return &r;
    return nullptr;
}

std::string localText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[64];
    std::strftime(b, sizeof b, "%d/%m/%Y %H:%M:%S", &tm);
    return b;
}

void touch(const std::filesystem::path& file, off_t size, std::time_t seconds, long nanoseconds) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << file;
    ASSERT_EQ(::ftruncate(fd, size), 0);  // sparse: no real blocks for the big ones
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

}  // namespace

TEST(LinuxFolderListing, NamesAreKeptWholeAndUpperCasedInAsciiOnly) {
    TempDir dir;
    const std::string names[] = {
        "it's",      "say \"hi\"",  "back\\slash",
        "tab\there", "new\nline",   " lead",
        "trail ",    "caf\xc3\xa9", std::string("raw\xff\xfe", 5),
        "abc",       "ABC",         std::string(255, 'n'),
    };
    for (const auto& n : names) dir.write("d/" + n, "x");
    LinuxFolderListing listing;
    const auto w = WalkToRows(listing, dir / "d");
    ASSERT_EQ(w.result, "");
    std::vector<std::string> want;
    for (const auto& n : names) want.push_back("C:\\" + UpperAscii(n));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(FullNames(w.rows, true), want);  // "abc" and "ABC" are two rows named ABC
}

TEST(LinuxFolderListing, SizesAndTimesFromTheEntriesOwnData) {
    TempDir dir;
    touch(dir / "empty", 0, 1136073599, 900000000);              // 23:59:59.9: the fraction is cut off
    touch(dir / "two-gib", 2147483648, -1000000000, 500000000);  // 1938
    touch(dir / "four-gib", 4294967296, 4102444800, 0);          // 2100
    LinuxFolderListing listing;
    const auto w = WalkToRows(listing, dir.path());
    ASSERT_EQ(w.rows.size(), 3u);
    const std::tuple<const char*, const char*, std::time_t> want[] = {{"C:\\EMPTY", "0", 1136073599},
                                                                      {"C:\\TWO-GIB", "2147483648", -1000000000},
                                                                      {"C:\\FOUR-GIB", "4294967296", 4102444800}};
    for (const auto& [full, size, when] : want) {
        const Row* r = find(w.rows, full);
        ASSERT_TRUE(r) << full;
        EXPECT_EQ(r->size, size) << full;
        EXPECT_EQ(r->modified, localText(when)) << full;
    }
}

// A folder too large for one listing buffer, its stat calls shared with a second thread: every
// file once, each with its own size and time, and the subfolders among them still walked.
TEST(LinuxFolderListing, LargeFolderGivesEachFileItsOwnData) {
    TempDir dir;
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i) {
        touch(dir / ("file-with-a-longish-name-" + std::to_string(i)), i, 1000000000 + 86400 * i, 0);
        if (i % 500 == 0) dir.write("sub" + std::to_string(i) + "/inner", "xy");
    }
    LinuxFolderListing listing;
    const auto w = WalkToRows(listing, dir.path());
    ASSERT_EQ(w.result, "");
    ASSERT_EQ(w.rows.size(), static_cast<std::size_t>(kFiles + 6));
    std::vector<bool> seen(kFiles);
    for (const Row& r : w.rows) {
        if (r.name == "INNER") {
            EXPECT_EQ(r.size, "2");
            continue;
        }
        const int i = std::stoi(r.name.substr(std::string("FILE-WITH-A-LONGISH-NAME-").size()));
        ASSERT_FALSE(seen[i]) << r.name;
        seen[i] = true;
        EXPECT_EQ(r.size, std::to_string(i)) << r.name;
        EXPECT_EQ(r.modified, localText(1000000000 + 86400 * i)) << r.name;
    }
}

TEST(LinuxFolderListing, LinksPipesSocketsAndDevicesAreFilesNeverFollowedOrOpened) {
    TempDir dir;
    dir.write("t/sub/inner.txt", "x");
    ASSERT_EQ(::mkfifo((dir / "t" / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("nowhere", (dir / "t" / "dangling").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b", (dir / "t" / "loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", (dir / "t" / "loop-b").c_str()), 0);
    ASSERT_EQ(::symlink("..", (dir / "t" / "sub" / "up").c_str()), 0);  // a folder link back to an ancestor
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = (dir / "t" / "sock").string();
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sockPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const bool device = ::mknod((dir / "t" / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    LinuxFolderListing listing;
    const auto w = WalkToRows(listing, dir / "t");
    ::close(sock);
    ASSERT_EQ(w.result, "");
    std::vector<std::string> want = {"C:\\FIFO", "C:\\DANGLING",       "C:\\LOOP-A", "C:\\LOOP-B",
                                     "C:\\SOCK", "C:\\SUB\\INNER.TXT", "C:\\SUB\\UP"};
    if (device) want.push_back("C:\\NULL");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(FullNames(w.rows, true), want);
    EXPECT_EQ(find(w.rows, "C:\\DANGLING")->size, "7");  // the link's own size: its target's length
}

// Deeper than PATH_MAX, and walked again with almost no held descriptors so that deep folders are
// read whole and reached again by name: both walks give the same rows in the same order.
TEST(LinuxFolderListing, PathsBeyond4096BytesAndBoundedDescriptors) {
    TempDir dir;
    const std::string name(200, 'd');
    int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < 25; ++level) {
        for (const char* file : {"a.txt", "b.txt"}) ::close(::openat(fd, file, O_WRONLY | O_CREAT, 0644));
        ASSERT_EQ(::mkdirat(fd, "side", 0755), 0);
        ::close(::openat(fd, "side/s.txt", O_WRONLY | O_CREAT, 0644));
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    ::close(::openat(fd, "bottom.txt", O_WRONLY | O_CREAT, 0644));
    ::close(fd);

    LinuxFolderListing held;
    const auto all = WalkToRows(held, dir.path());
    ASSERT_EQ(all.result, "");
    ASSERT_EQ(all.rows.size(), 25u * 3 + 1);
    std::size_t longest = 0;
    for (const Row& r : all.rows) longest = std::max(longest, r.put.size());
    EXPECT_GT(longest, 4096u);
    EXPECT_TRUE(std::any_of(all.rows.begin(), all.rows.end(), [](const Row& r) { return r.name == "BOTTOM.TXT"; }));

    LinuxFolderListing few(2);
    const auto again = WalkToRows(few, dir.path());
    ASSERT_EQ(again.result, "");
    EXPECT_EQ(again.rows, all.rows);
}

// A folder read whole when opened comes looked up: its files are not looked up a second time.
TEST(LinuxFolderListing, DeepFoldersComeLookedUp) {
    TempDir dir;
    dir.write("a/one", "x");
    dir.write("a/two", "xy");
    LinuxFolderListing listing(1);
    Result<std::unique_ptr<Folder>> root = listing.OpenRoot(dir.path());
    ASSERT_TRUE(root);
    while ((*root)->NextPart()) {}
    Result<OpenedFolder> a = (*root)->OpenSub("a");
    ASSERT_TRUE(a && a->folder);
    std::uint64_t bytes = 0;
    while (std::unique_ptr<ListingPart> part = a->folder->NextPart()) {
        EXPECT_EQ(part->LookUps(), 0u);
        FolderEntry e;
        for (std::size_t i = 0; i < part->Count(); ++i)
            if (part->Entry(i, e)) bytes += e.size;
    }
    EXPECT_EQ(bytes, 3u);
}

TEST(LinuxFolderListing, OtherFileSystemsAreNotEntered) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    TempDir dir;
    dir.write("mine.txt", "x");
    std::filesystem::create_directories(dir / "mnt");
    if (::mount("tmpfs", (dir / "mnt").c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "can't mount";
    dir.write("mnt/theirs.txt", "x");
    LinuxFolderListing listing;
    const auto w = WalkToRows(listing, dir.path());
    ::umount2((dir / "mnt").c_str(), MNT_DETACH);
    EXPECT_EQ(FullNames(w.rows, true), (std::vector<std::string>{"C:\\MINE.TXT"}));
}

// A folder the user can't read gives no rows, nor does anything below it; its siblings do.
// As root everything is readable, so the walk runs with the rights of nobody.
TEST(LinuxFolderListing, UnreadableFolderGivesNoRows) {
    TempDir dir;
    dir.write("t/open/seen.txt", "x");
    dir.write("t/locked/hidden.txt", "x");
    dir.write("t/locked/deeper/hidden2.txt", "x");
    dir.write("t/after.txt", "x");
    std::filesystem::create_directories(dir / "out");
    for (const auto& p : {dir.path(), dir / "t", dir / "t" / "open"}) ::chmod(p.c_str(), 0755);
    ::chmod((dir / "t" / "open" / "seen.txt").c_str(), 0644);
    ::chmod((dir / "t" / "after.txt").c_str(), 0644);
    ::chmod((dir / "out").c_str(), 0777);
    ::chmod((dir / "t" / "locked").c_str(), 0);
    const auto file = dir / "out" / "walk.tmp";

    const int walked = RunUnprivileged([&] {
        auto writer = SnapshotWriter::Create(file, {'/', ':'});
        if (!writer) return 4;
        LinuxFolderListing listing;
        WriterSink sink(**writer, 'C');
        FolderWalker walker(sink, {}, {});
        auto end = walker.ScanFolder(listing, dir / "t", "C:");
        return end && *end == WalkEnd::Completed && (*writer)->Finish(MadeRecord{}) ? 0 : 5;
    });
    ::chmod((dir / "t" / "locked").c_str(), 0755);
    ASSERT_EQ(walked, 0);
    EXPECT_EQ(FullNames(ReadRows(file), true), (std::vector<std::string>{"C:\\AFTER.TXT", "C:\\OPEN\\SEEN.TXT"}));
}

// A folder that can be listed but not searched (0444) gives names but no details: its files are
// not taken as gone, the folder and its subfolder are unread with the system's reason. Every way
// an entry is looked up meets it: by the walk itself, by reader threads, and whole for a folder
// deeper than the held descriptors.
TEST(LinuxFolderListing, EntriesThatCanNotBeLookedUpLeaveTheirFolderUnread) {
    TempDir dir;
    dir.write("t/open.txt", "x");
    dir.write("t/shut/a.txt", "a");
    dir.write("t/shut/b.txt", "b");
    dir.write("t/shut/sub/c.txt", "c");
    std::filesystem::create_directories(dir / "out");
    for (const auto& p : {dir.path(), dir / "t"}) ::chmod(p.c_str(), 0755);
    ::chmod((dir / "out").c_str(), 0777);
    ::chmod((dir / "t" / "shut").c_str(), 0444);
    struct Reopen {
        std::filesystem::path folder;
        ~Reopen() { ::chmod(folder.c_str(), 0755); }
    } reopen{dir / "t" / "shut"};

    struct Way {
        int heldLevels, readers;
    };
    for (const Way way : {Way{64, 0}, Way{64, 4}, Way{1, 0}, Way{1, 4}}) {
        SCOPED_TRACE(testing::Message() << way.heldLevels << " held levels, " << way.readers << " readers");
        const auto file = dir / "out" / "lines";
        const int walked = RunUnprivileged([&] {
            LinuxFolderListing listing(way.heldLevels);
            RecordingSink sink;
            FolderWalker walker(sink, {}, {}, nullptr, ReadAheadLimits{.readers = way.readers});
            auto end = walker.ScanFolder(listing, dir / "t", "C:");
            std::ofstream out(file);
            for (const std::string& line : sink.lines)
                if (!line.starts_with("file C:\\OPEN.TXT")) out << line << '\n';
            return end && *end == WalkEnd::Completed && out.flush() ? 0 : 5;
        });
        ASSERT_EQ(walked, 0);
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        EXPECT_EQ(lines, (std::vector<std::string>{"folder C:\\ = ", "folder C:\\SHUT\\ = shut",
                                                   "unread C:\\SHUT\\ Permission denied",
                                                   "unread C:\\SHUT\\SUB\\ Permission denied"}));
    }
}
