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

    ScopedEnv noHome("XDG_DATA_HOME", blocked.string());
    EXPECT_FALSE(ResolveDataFolder(blocked));
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningTest) {
    EXPECT_TRUE(std::filesystem::exists(ExecutableFolder() / "platform_tests"));
}
