/*
 * Unit tests for the functions behind the exclusion dialogs and the settings switches. They turn
 * typed text into an entry, map a real folder to its drive form and find the user's cache folder.
 * They also build the default list, store a list in a settings section and read a stored switch.
 * Drives are plain Drive values whose folders sit in a temporary directory, so the mapping runs on
 * real paths without mounting anything.
 */
#include <gtest/gtest.h>

#include "platform/MemorySettingsStore.h"
#include "settings/ExclusionList.h"
#include "settings/SettingsSwitches.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

// EntryFromText appends a backslash only when the text lacks one. Empty text stays empty, so it
// adds no entry, and "\" or "D:\" come back unchanged.
TEST(ExclusionEntry, EmptyTextAddsNothingAndEveryEntryEndsInOneBackslash) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"C:\\TEMP", "C:\\TEMP\\"}, {"C:\\TEMP\\", "C:\\TEMP\\"}, {"D:\\", "D:\\"}, {"\\", "\\"}, {"X", "X\\"}};
    for (auto [text, entry] : cases) EXPECT_EQ(EntryFromText(text), entry) << text;
}

// C: sits at dir/c with D: nested inside it at c/mnt/d. E: is known but not ready at c/mnt/e, and
// "elsewhere" lies under no drive.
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

// DriveForm takes the ready drive whose folder is the deepest whole-name prefix of the normalized
// path. c/mnt/d/Music matches both C: and D:, and the deeper D: wins, giving D:\Music. Case is
// kept here; the upper-casing seen in the dialog happens elsewhere.
TEST_F(DriveFormTest, TheDeepestReadyMountPointHoldingTheFolderGivesItsLetter) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"c/Temp", "C:\\Temp"},
        {"c", "C:\\"},
        {"c/", "C:\\"},
        {"c/mnt/d", "D:\\"},
        {"c/mnt/d/Music", "D:\\Music"},
        {"c/mnt/dx", "C:\\mnt\\dx"},      // whole names: /mnt/d does not hold /mnt/dx
        {"c/mnt/e/x", "C:\\mnt\\e\\x"},   // a drive that isn't mounted holds nothing
        {"c/mnt/d/../../Temp", "C:\\Temp"},
        {"elsewhere", std::nullopt},
    };
    for (const auto& [relative, form] : cases) EXPECT_EQ(DriveForm(drives, dir / relative), form) << relative;
    // A relative path gets no drive form, even though dir/c/Temp exists, and neither does an empty
    // path.
    EXPECT_EQ(DriveForm(drives, "c/Temp"), std::nullopt);
    EXPECT_EQ(DriveForm(drives, ""), std::nullopt);
}

// The first argument counts only when it is a non-empty absolute path; otherwise the home folder
// plus "/.cache" is used, and with neither set the result is empty.
TEST(UserCache, XdgCacheHomeWhenAbsoluteElseDotCacheInHome) {
    EXPECT_EQ(UserCacheFolder("/var/cache/anna", "/home/anna"), "/var/cache/anna");
    EXPECT_EQ(UserCacheFolder("", "/home/anna"), "/home/anna/.cache");
    EXPECT_EQ(UserCacheFolder("relative/cache", "/home/anna"), "/home/anna/.cache");
    EXPECT_EQ(UserCacheFolder(nullptr, "/home/anna"), "/home/anna/.cache");
    EXPECT_EQ(UserCacheFolder(nullptr, nullptr), "");
}

// Only fixed, RAM and unknown drives get the system entry, in drive order and whether ready or
// not, as the unready U: shows. CD-ROM, removable and network drives get none, and the cache's
// drive form comes last.
TEST(DefaultList, SystemFoldersOfUnknownFixedAndRamDrivesInDriveOrderThenTheCache) {
    TempDir dir;
    std::filesystem::create_directories(dir / "c/home/anna/.cache");
    const std::vector<Drive> drives = {
        {'C', kDriveFixed, true, "/", dir / "c"},       {'E', kDriveCdRom, true, "cd", dir / "e"},
        {'F', kDriveRemovable, true, "usb", dir / "f"}, {'N', kDriveNetwork, true, "share", dir / "n"},
        {'R', kDriveRamDisk, true, "tmpfs", dir / "r"}, {'U', kDriveUnknown, false, "", dir / "u"}};
    const ExclusionEntries expected = {"C:\\SYSTEM VOLUME INFORMATION\\", "R:\\SYSTEM VOLUME INFORMATION\\",
                                       "U:\\SYSTEM VOLUME INFORMATION\\", "C:\\HOME\\ANNA\\.CACHE\\"};
    EXPECT_EQ(DefaultEntries(drives, dir / "c/home/anna/.cache"), expected);

    // A cache that no drive holds, or none at all, leaves the entry "\" alone.
    for (const std::filesystem::path& cache : {std::filesystem::path("/nowhere/.cache"), std::filesystem::path()})
        EXPECT_EQ(DefaultEntries({}, cache), ExclusionEntries{"\\"}) << cache;
}

// WriteEntries deletes every key of the section, including "stray" and the surplus file4. It then
// writes file1 to fileN in list order and leaves other sections such as ExcludeS as they were.
TEST(StoredList, EachSaveRewritesTheSectionWholeAsFile1ToFileN) {
    MemorySettingsStore settings;
    for (const char* key : {"file1", "file2", "file3", "file4", "stray"}) settings.WriteSetting("ExcludeT", key, "OLD\\");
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

// Only text that reads as the whole number zero clears a box; surrounding spaces and a sign are
// allowed. Anything else, including empty text, "0.5" and "0x", leaves the box checked.
TEST(SettingsSwitch, OnlyAWholeNumberZeroClearsItsBox) {
    const std::pair<const char*, bool> cases[] = {{"1", true},  {"0", false},  {" 0 ", false}, {"00", false},
                                                  {"-0", false}, {"2", true},   {"-1", true},   {"", true},
                                                  {"abc", true}, {"0.5", true}, {"0x", true},   {"NO", true}};
    for (auto [stored, checked] : cases) EXPECT_EQ(SwitchChecked(stored), checked) << '"' << stored << '"';
}
