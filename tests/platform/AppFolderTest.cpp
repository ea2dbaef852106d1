#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/AppFolder.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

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
