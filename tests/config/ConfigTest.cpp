#include <gtest/gtest.h>

#include "config/ExclusionLists.h"
#include "config/SettingsKeys.h"
#include "config/Switches.h"
#include "platform/testing/MemorySettingsStore.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

TEST(ExclusionEntry, EmptyTextAddsNothingAndEveryEntryEndsInOneBackslash) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},    {"C:\\TEMP", "C:\\TEMP\\"}, {"C:\\TEMP\\", "C:\\TEMP\\"}, {"D:\\", "D:\\"}, {"\\", "\\"},
        {"X", "X\\"}};
    for (auto [text, entry] : cases) EXPECT_EQ(EntryFromText(text), entry) << text;
}

class DriveFormTest : public ::testing::Test {
protected:
    DriveFormTest() {
        for (const char* d : {"c/Temp", "c/mnt/d/Music", "c/mnt/dx", "c/mnt/e/x", "elsewhere"})
            std::filesystem::create_directories(dir / d);
        // D: is mounted inside C:; E: is remembered but not mounted, so its folder is C:'s.
        drives = {{'C', kDriveFixed, true, "/", dir / "c"},
                  {'D', kDriveFixed, true, "d", dir / "c/mnt/d"},
                  {'E', kDriveRemovable, false, "", dir / "c/mnt/e"}};
    }
    TempDir dir;
    std::vector<Drive> drives;
};

TEST_F(DriveFormTest, TheDeepestReadyMountPointHoldingTheFolderGivesItsLetter) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"c/Temp", "C:\\Temp"},
        {"c", "C:\\"},
        {"c/", "C:\\"},
        {"c/mnt/d", "D:\\"},
        {"c/mnt/d/Music", "D:\\Music"},
        {"c/mnt/dx", "C:\\mnt\\dx"},     // whole names: /mnt/d does not hold /mnt/dx
        {"c/mnt/e/x", "C:\\mnt\\e\\x"},  // a drive that isn't mounted holds nothing
        {"c/mnt/d/../../Temp", "C:\\Temp"},
        {"elsewhere", std::nullopt},
    };
    for (const auto& [relative, form] : cases) EXPECT_EQ(DriveForm(drives, dir / relative), form) << relative;
    EXPECT_EQ(DriveForm(drives, "c/Temp"), std::nullopt);
    EXPECT_EQ(DriveForm(drives, ""), std::nullopt);
}

TEST(UserCache, XdgCacheHomeWhenAbsoluteElseDotCacheInHome) {
    EXPECT_EQ(UserCacheFolder("/var/cache/anna", "/home/anna"), "/var/cache/anna");
    EXPECT_EQ(UserCacheFolder("", "/home/anna"), "/home/anna/.cache");
    EXPECT_EQ(UserCacheFolder("relative/cache", "/home/anna"), "/home/anna/.cache");
    EXPECT_EQ(UserCacheFolder(nullptr, "/home/anna"), "/home/anna/.cache");
    EXPECT_EQ(UserCacheFolder(nullptr, nullptr), "");
}

TEST(DefaultList, LostAndFoundOfUnknownFixedAndRamDrivesThenNoisyFoldersOfCThenTheCache) {
    TempDir dir;
    std::filesystem::create_directories(dir / "c/home/anna/.cache");
    const std::vector<Drive> drives = {
        {'C', kDriveFixed, true, "/", dir / "c"},       {'E', kDriveCdRom, true, "cd", dir / "e"},
        {'F', kDriveRemovable, true, "usb", dir / "f"}, {'N', kDriveNetwork, true, "share", dir / "n"},
        {'R', kDriveRamDisk, true, "tmpfs", dir / "r"}, {'U', kDriveUnknown, false, "", dir / "u"}};
    const ExclusionEntries expected = {"C:\\LOST+FOUND\\", "R:\\LOST+FOUND\\",        "U:\\LOST+FOUND\\",
                                       "C:\\TMP\\",        "C:\\VAR\\TMP\\",          "C:\\VAR\\CACHE\\",
                                       "C:\\VAR\\LOG\\",   "C:\\HOME\\ANNA\\.CACHE\\"};
    EXPECT_EQ(DefaultEntries(drives, dir / "c/home/anna/.cache"), expected);

    // Without a drive C: there is no system drive to take folders of; a cache that no drive
    // holds, or none at all, leaves the entry "\" alone.
    const std::vector<Drive> noSystemDrive = {{'D', kDriveFixed, true, "data", dir / "d"}};
    EXPECT_EQ(DefaultEntries(noSystemDrive, "/nowhere/.cache"), (ExclusionEntries{"D:\\LOST+FOUND\\", "\\"}));
    for (const std::filesystem::path& cache : {std::filesystem::path("/nowhere/.cache"), std::filesystem::path()})
        EXPECT_EQ(DefaultEntries({}, cache), ExclusionEntries{"\\"}) << cache;
}

// The system's own folders, each in the form of the deepest mounted drive that holds it; a folder no
// mounted drive holds is left out.
TEST(DefaultList, FingerprintTheSystemsConfigurationBootFilesAndPrograms) {
    const std::vector<Drive> drives = {{'C', kDriveFixed, true, "/", "/"}, {'D', kDriveFixed, true, "usr", "/usr"}};
    EXPECT_EQ(DefaultFingerprintEntries(drives),
              (ExclusionEntries{"C:\\ETC\\", "C:\\BOOT\\", "D:\\BIN\\", "D:\\SBIN\\", "D:\\LOCAL\\BIN\\"}));
    const std::vector<Drive> elsewhere = {{'D', kDriveFixed, true, "data", "/nowhere"}};
    EXPECT_TRUE(DefaultFingerprintEntries(elsewhere).empty());
}

TEST(StoredList, EachSaveRewritesTheSectionWholeAsFile1ToFileN) {
    MemorySettingsStore settings;
    for (const char* key : {"file1", "file2", "file3", "file4", "stray"})
        settings.WriteSetting("ExcludeT", key, "OLD\\");
    settings.WriteSetting("ExcludeS", "file1", "KEEP\\");
    const ExclusionEntries entries = {"C:\\B\\", "C:\\A\\", "D:\\"};
    WriteEntries(settings, "ExcludeT", entries);
    const SettingPairs expected = {{"file1", "C:\\B\\"}, {"file2", "C:\\A\\"}, {"file3", "D:\\"}};
    EXPECT_EQ(settings.ReadSection("ExcludeT"), expected);
    EXPECT_EQ(ReadEntries(settings, "ExcludeT"), entries);
    EXPECT_EQ(ReadEntries(settings, "ExcludeS"), ExclusionEntries{"KEEP\\"});

    WriteEntries(settings, "ExcludeT", {});
    EXPECT_TRUE(settings.ReadSection("ExcludeT").empty());
    // An empty list also comes out of a section that never existed.
    WriteEntries(settings, "Fresh", {});
    EXPECT_TRUE(settings.ReadSection("Fresh").empty());
}

// Both readings of one stored value: the trace switches and the dialog read a whole number, only
// 0 being off; the exclusion switches are on for exactly "1".
TEST(SettingsSwitch, WholeNumberAndExactlyOneReadings) {
    const struct {
        const char* stored;
        bool wholeNumber;
        bool exactlyOne;
    } cases[] = {
        {nullptr, true, true},  // missing
        {"1", true, true},     {"0", false, false},  {" 0 ", false, false}, {"00", false, false},
        {"-0", false, false},  {"+0", false, false}, {"2", true, false},    {"-1", true, false},
        {" 1", true, false},   {"01", true, false},  {"", true, false},     {"abc", true, false},
        {"0.5", true, false},  {"0x", true, false},  {"NO", true, false},   {"99999999999999999999", true, false},
    };
    for (const auto& c : cases) {
        MemorySettingsStore settings;
        if (c.stored) settings.WriteSetting(kSettingsSection, kExScanKey, c.stored);
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        EXPECT_EQ(ReadWholeNumberSwitch(settings, kExScanKey), c.wholeNumber);
        EXPECT_EQ(ReadExactlyOneSwitch(settings, kExScanKey), c.exactlyOne);
        if (c.stored) {
            EXPECT_EQ(WholeNumberSwitchOn(c.stored), c.wholeNumber);
        }
    }
}
