// Whole-file writes: a link planted where the temporary file might go is never written through,
// permissions survive a rewrite, and a failed write leaves the folder as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "tests/TempDir.h"

using namespace quorin;
using namespace quorin::test;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(folder)) all.push_back(e.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
}

unsigned modeOf(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(AtomicFile, PlantedLinksAreNeverWrittenThrough) {
    TempDir dir;
    const fs::path victim = dir.write("victim", "secret");
    ::chmod(victim.c_str(), 0600);
    const fs::path target = dir / "x.cmt";
    // The old fixed name, and names a guess at a pattern might take.
    for (const char* planted : {"x.cmt.new", "x.cmt.tmp", ".x.cmt.new"}) fs::create_symlink(victim, dir / planted);

    ASSERT_TRUE(WriteFileAtomically(target, "first\r\n"));
    ASSERT_TRUE(WriteFileAtomically(target, "second\r\n"));
    EXPECT_EQ(ReadAll(target), "second\r\n");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadAll(victim), "secret");
    EXPECT_EQ(modeOf(victim), 0600u);
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{".x.cmt.new", "victim", "x.cmt", "x.cmt.new", "x.cmt.tmp"}));
}

TEST(AtomicFile, ARewriteKeepsThePermissionsANewFileIsPrivate) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "new.ini", "a"));
    EXPECT_EQ(modeOf(dir / "new.ini"), 0600u);

    const fs::path shared = dir.write("shared.csv", "old");
    ::chmod(shared.c_str(), 0644);
    ASSERT_TRUE(WriteFileAtomically(shared, "new"));
    EXPECT_EQ(modeOf(shared), 0644u);
    EXPECT_EQ(ReadAll(shared), "new");
}

// Neither a rename that fails nor a write that fails leaves the temporary file behind, and the old
// content stays whole.
TEST(AtomicFile, AFailedWriteLeavesTheFolderAsItWas) {
    TempDir dir;
    fs::create_directories(dir / "report.txt" / "inside");
    Status inTheWay = WriteFileAtomically(dir / "report.txt", "x");
    EXPECT_FALSE(inTheWay);
    EXPECT_NE(inTheWay.message().find((dir / "report.txt").string()), std::string::npos) << inTheWay.message();
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"report.txt"});

    if (::geteuid() != 0) GTEST_SKIP() << "mounting a full file system needs root";
    const fs::path small = dir / "small";
    fs::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "can't mount";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{small};
    const fs::path settings = small / "settings.ini";
    ASSERT_TRUE(WriteFileAtomically(settings, "kept"));
    Status full = WriteFileAtomically(settings, std::string(1 << 20, 'x'));
    EXPECT_EQ(full.code(), StatusCode::NoSpace) << full.message();
    EXPECT_EQ(ReadAll(settings), "kept");
    EXPECT_EQ(names(small), std::vector<std::string>{"settings.ini"});
}
