#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/linux/IniSettingsStore.h"
#include "tests/TempDir.h"
#include "tests/Unprivileged.h"

using namespace quorin;
using quorin::test::ReadAll;
using quorin::test::RunUnprivileged;
using quorin::test::TempDir;

TEST(SettingsStore, SectionsKeepWriteOrderAndValuesRoundTrip) {
    TempDir dir;
    IniSettingsStore store(dir / "cfg" / "settings.ini");
    store.WriteSetting("ExcludeS", "file2", "B");
    store.WriteSetting("ExcludeS", "file1", "C:\\TEMP\\");
    store.WriteSetting("Settings", "FirstRun", "NO");
    store.WriteSetting("ExcludeS", "file3", "odd = [text] 100% \n second line");
    store.WriteSetting("ExcludeS", "file2", "B2");  // rewriting keeps the key's place

    IniSettingsStore again(dir / "cfg" / "settings.ini");
    const SettingPairs expected = {
        {"file2", "B2"}, {"file1", "C:\\TEMP\\"}, {"file3", "odd = [text] 100% \n second line"}};
    EXPECT_EQ(again.ReadSection("ExcludeS"), expected);
    EXPECT_EQ(again.ReadSetting("Settings", "FirstRun", "YES"), "NO");
    EXPECT_EQ(again.ReadSetting("Settings", "Missing", "dflt"), "dflt");
    EXPECT_TRUE(again.ReadSection("Nothing").empty());

    again.DeleteSection("ExcludeS");
    EXPECT_TRUE(store.ReadSection("ExcludeS").empty());
    EXPECT_EQ(store.ReadSetting("Settings", "FirstRun", "YES"), "NO");
}

TEST(SettingsStore, WritesReplaceTheFileWholeAndLeaveNoTemporary) {
    TempDir dir;
    IniSettingsStore store(dir / "settings.ini");
    for (int i = 0; i < 20; ++i) store.WriteSetting("S", "k" + std::to_string(i), std::to_string(i));
    EXPECT_TRUE(store.lastError().empty());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "settings.ini");
    EXPECT_EQ(store.ReadSection("S").size(), 20u);
}

TEST(SettingsStore, DamagedFileIsSetAsideAndDefaultsApply) {
    TempDir dir;
    const auto file = dir.write("settings.ini", "garbage without a section\n[Settings]\nFirstRun=NO\n");
    IniSettingsStore store(file);
    EXPECT_EQ(store.ReadSetting("Settings", "FirstRun", "YES"), "YES");
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.ini.bad"));
    EXPECT_FALSE(std::filesystem::exists(file));
    store.WriteSetting("Settings", "FirstRun", "NO");
    EXPECT_EQ(store.ReadSetting("Settings", "FirstRun", "YES"), "NO");
    EXPECT_EQ(ReadAll(dir / "settings.ini.bad").substr(0, 7), "garbage");
}

TEST(SettingsStore, UnwritableFolderReportsTheFailure) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0555);
    const int failed = RunUnprivileged([&] {
        IniSettingsStore store(dir / "settings.ini");
        store.WriteSetting("S", "k", "v");
        return store.lastError().empty() ? 1 : 0;
    });
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(failed, 0) << "the write into a read-only folder was not reported";
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.ini"));
}
