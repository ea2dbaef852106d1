// A settings file found damaged at start: set aside, and told once, as the main window shows.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "platform/linux/IniSettingsStore.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

class StartupNotice : public MainWindowFixture {};

}  // namespace

TEST_F(StartupNotice, ADamagedSettingsFileIsToldOnceNamingWhereItWasSetAside) {
    // The damage takes FirstRun with it; the switch and the list after it survive.
    const auto file =
        dir.write("config/settings.ini", "[Settings\nFirstRun=NO\n[Settings]\nExScan=0\n[ExcludeS]\nfile1=C:\\TMP\\\n");
    UseSettingsFile(ctx, file);
    UsualDrives();
    Open();
    // Nothing is said before the window shows: the load itself asks no questions.
    EXPECT_TRUE(messages->shown.empty());

    ShowSettingsNotice(ctx);
    ShowSettingsNotice(ctx);
    ASSERT_EQ(messages->shown.size(), 1u);
    const MessageRequest& notice = messages->shown[0];
    EXPECT_EQ(notice.icon, MessageIcon::Warning);
    EXPECT_EQ(notice.title, QStringLiteral("Korvela Quorin"));
    std::filesystem::path setAside;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "config"))
        if (entry.path().filename().string().starts_with("settings.ini.bad-")) setAside = entry.path();
    ASSERT_FALSE(setAside.empty());
    EXPECT_TRUE(notice.text.contains(QString::fromStdString(setAside.string()))) << notice.text.toStdString();
    // What could be read stays the user's: the first-run defaults fill in only what was lost.
    EXPECT_EQ(ctx.settings->ReadSection("ExcludeS"), (SettingPairs{{"file1", "C:\\TMP\\"}}));
    EXPECT_FALSE(ctx.settings->ReadSection("ExcludeT").empty());
    EXPECT_EQ(ctx.settings->ReadSetting("Settings", "ExScan", ""), "0");
    EXPECT_EQ(ctx.settings->ReadSetting("Settings", "SizeChanges", ""), "1");
    EXPECT_EQ(ctx.settings->ReadSetting("Settings", "FirstRun", ""), "NO");
}

TEST_F(StartupNotice, ASoundSettingsFileSaysNothing) {
    const auto file = dir.write("config/settings.ini", "[Settings]\nFirstRun=NO\n");
    UseSettingsFile(ctx, file);
    UsualDrives();
    Open();
    ShowSettingsNotice(ctx);
    EXPECT_TRUE(messages->shown.empty());
}

// On a medium that can't be written the damaged file stays where it is: the user is told which file
// and why, once.
TEST_F(StartupNotice, ADamagedSettingsFileThatCantBeSetAsideIsToldWithTheReason) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    const auto config = dir / "config";
    std::filesystem::create_directories(config);
    if (::mount("tmpfs", config.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "can't mount";
    struct Unmount {
        std::filesystem::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{config};
    const auto file = dir.write("config/settings.ini", "[Settings]\nFirstRun=NO\n[Broken\n");
    ASSERT_EQ(::mount(nullptr, config.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    UseSettingsFile(ctx, file);
    UsualDrives();
    Open();
    ShowSettingsNotice(ctx);
    ShowSettingsNotice(ctx);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Warning);
    const std::string text = messages->shown[0].text.toStdString();
    EXPECT_NE(text.find("The settings file " + file.string() + " is damaged and can't be set aside ("),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Read-only file system"), std::string::npos) << text;
    EXPECT_EQ(ctx.settings->ReadSetting("Settings", "FirstRun", ""), "NO");
}
