#include <gtest/gtest.h>

#include "platform/AppFolder.h"
#include "tests/ScopedEnv.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::ScopedEnv;
using quorin::test::TempDir;

TEST(AppFolder, DataBesideTheProgramWhenItCanBeMade) {
    TempDir dir;
    auto data = ResolveDataFolder(dir.path());
    ASSERT_TRUE(data) << data.message();
    EXPECT_EQ(*data, dir / "Data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Data"));
}

TEST(AppFolder, FallsBackToTheUsersDataFolder) {
    TempDir dir;
    // A file where the program's folder should be: no folder can be made below it, not even by root.
    const auto blocked = dir.write("not-a-folder", "x");
    ScopedEnv env("XDG_DATA_HOME", (dir / "share").string());
    auto data = ResolveDataFolder(blocked);
    ASSERT_TRUE(data) << data.message();
    EXPECT_EQ(*data, dir / "share" / "Korvela Quorin" / "Data");
    EXPECT_TRUE(std::filesystem::is_directory(*data));

    // Neither can be made: the message says why, for each.
    ScopedEnv noHome("XDG_DATA_HOME", blocked.string());
    const auto none = ResolveDataFolder(blocked);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.status().code(), StatusCode::Io);
    EXPECT_EQ(none.message(), "Can't create the SnapShot folder beside the program (Can't create folder " +
                                  (blocked / "Data").string() + ": Not a directory) nor in the user's data folder (" +
                                  "Can't create folder " + (blocked / "Korvela Quorin").string() +
                                  ": Not a directory)");
}

// Root can write /usr/bin, but an installed program must not keep SnapShots there.
TEST(AppFolder, AnInstalledProgramUsesTheUsersDataFolder) {
    TempDir dir;
    ScopedEnv env("XDG_DATA_HOME", (dir / "share").string());
    for (const char* folder : {"/usr/bin", "/usr/local/bin/", "/bin"}) {
        auto data = ResolveDataFolder(folder);
        ASSERT_TRUE(data) << data.message();
        EXPECT_EQ(*data, dir / "share" / "Korvela Quorin" / "Data") << folder;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "Data")) << folder;
    }
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningTest) {
    EXPECT_TRUE(std::filesystem::exists(ExecutableFolder() / "platform_tests"));
}
