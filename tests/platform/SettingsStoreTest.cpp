/*
 * Exercises IniSettingsStore against real files in a temporary folder: values and section order
 * survive a reopen, each write replaces the file whole beside a lasting lock file, two processes
 * writing together lose nothing, and a damaged file is set aside under a name starting
 * settings.ini.bad- while whatever parses is still served. The permission tests take write rights
 * off the folder and run the store through RunUnprivileged, then restore the rights so TempDir can
 * remove the tree.
 */
#include <sys/stat.h>
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/IniDocument.h"
#include "platform/linux/IniSettingsStore.h"
#include "tests/TempDir.h"
#include "tests/Together.h"
#include "tests/Unprivileged.h"

using namespace quorin;
using quorin::test::ReadAll;
using quorin::test::RunTogether;
using quorin::test::RunUnprivileged;
using quorin::test::TempDir;

namespace {

// Lists the set-aside copies in a folder. rfind at position 0 is a prefix test, and sorting makes
// their order follow their names so tests can index them.
std::vector<std::filesystem::path> SetAsideFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("settings.ini.bad-", 0) == 0) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

TEST(SettingsStore, SectionsKeepWriteOrderAndValuesRoundTrip) {
    TempDir dir;
    // The cfg folder doesn't exist yet, so the first write has to create it.
    IniSettingsStore store(dir / "cfg" / "settings.ini");
    store.WriteSetting("ExcludeS", "file2", "B");
    store.WriteSetting("ExcludeS", "file1", "C:\\TEMP\\");
    store.WriteSetting("Settings", "FirstRun", "NO");
    // A value holding '=', brackets, a percent sign and a newline must come back byte for byte.
    store.WriteSetting("ExcludeS", "file3", "odd = [text] 100% \n second line");
    store.WriteSetting("ExcludeS", "file2", "B2");  // rewriting keeps the key's place

    // A second store on the same path sees only what reached the file.
    IniSettingsStore again(dir / "cfg" / "settings.ini");
    const SettingPairs expected = {
        {"file2", "B2"}, {"file1", "C:\\TEMP\\"}, {"file3", "odd = [text] 100% \n second line"}};
    // The expected order is first-write order: file2, file1, file3.
    EXPECT_EQ(again.ReadSection("ExcludeS"), expected);
    EXPECT_EQ(again.ReadSetting("Settings", "FirstRun", "YES"), "NO");
    EXPECT_EQ(again.ReadSetting("Settings", "Missing", "dflt"), "dflt");
    EXPECT_TRUE(again.ReadSection("Nothing").empty());
    // The folder a scan leaves out, found through the store itself.
    EXPECT_EQ(static_cast<const SettingsStore&>(again).Folder(), dir / "cfg");

    again.DeleteSection("ExcludeS");
    // store, the first instance, sees the deletion made through again, and the Settings section is
    // left untouched.
    EXPECT_TRUE(store.ReadSection("ExcludeS").empty());
    EXPECT_EQ(store.ReadSetting("Settings", "FirstRun", "YES"), "NO");
}

TEST(SettingsStore, WritesReplaceTheFileWholeAndLeaveNoTemporary) {
    TempDir dir;
    IniSettingsStore store(dir / "settings.ini");
    for (int i = 0; i < 20; ++i) store.WriteSetting("S", "k" + std::to_string(i), std::to_string(i));
    // Twenty writes and no error recorded; all twenty keys survive the successive whole-file
    // replacements.
    EXPECT_TRUE(store.lastError().empty());
    // Beside the file only its lock, which stays so that every writer locks the same file.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "settings.ini" || entry.path().filename() == "settings.ini.lock")
            << entry.path();
    EXPECT_EQ(store.ReadSection("S").size(), 20u);
}

TEST(SettingsStore, AWholeSectionIsReplacedInOneWriteAtTheEnd) {
    TempDir dir;
    IniSettingsStore store(dir / "settings.ini");
    store.WriteSetting("ExcludeS", "file1", "OLD\\");
    store.WriteSetting("ExcludeS", "stray", "OLD\\");
    store.WriteSetting("Settings", "FirstRun", "NO");
    ASSERT_TRUE(store.WriteSection("ExcludeS", {{"file1", "C:\\B\\"}, {"file2", "C:\\A\\"}}).ok());
    // The new section goes after Settings, not back in its old place, and the stray key absent
    // from the list is gone.
    EXPECT_EQ(ReadAll(dir / "settings.ini"), "[Settings]\nFirstRun=NO\n\n[ExcludeS]\nfile1=C:\\B\\\nfile2=C:\\A\\\n");
    ASSERT_TRUE(store.WriteSection("ExcludeS", {}).ok());
    // An empty list removes the section along with its header and the blank line that separated
    // it.
    EXPECT_EQ(ReadAll(dir / "settings.ini"), "[Settings]\nFirstRun=NO\n");
}

// Two programs writing at once: each write reads the file again under the lock, so neither loses
// what the other wrote, and a reader never meets a torn file (which it would set aside as damaged).
TEST(SettingsStore, TwoProgramsWritingAtOnceLoseNothing) {
    TempDir dir;
    const auto file = dir / "cfg" / "settings.ini";
    constexpr int kWrites = 60;
    // Builds one writer per name, capturing file by reference and name by copy. Its exit codes say
    // which step failed: 1 a setting, 2 a section, 3 a damaged file seen.
    const auto writer = [&](const std::string& name) {
        return [&file, name]() {
            IniSettingsStore store(file);
            SettingPairs list;
            for (int i = 0; i < kWrites; ++i) {
                if (!store.WriteSetting("Settings", name + std::to_string(i), std::to_string(i))) return 1;
                list.emplace_back("file" + std::to_string(i + 1), name + std::to_string(i));
                // Every third round (i = 0, 3, ..., 57) rewrites the whole list, interleaving
                // section writes with the other writer's single settings.
                if (i % 3 == 0 && !store.WriteSection("List" + name, list)) return 2;
                // A set-aside file here would mean this writer met a torn file.
                if (!store.CheckDamage().empty()) return 3;
            }
            // The last round, i = 59, is not a multiple of 3, so this final write brings the list
            // to all 60 entries.
            return store.WriteSection("List" + name, list) ? 0 : 2;
        };
    };
    // Both writers must return 0, with results in the order the writers were given.
    EXPECT_EQ(RunTogether({writer("A"), writer("B")}), (std::vector<int>{0, 0}));

    // The final file parses as a whole, and nothing was set aside along the way.
    ASSERT_TRUE(IniDocument::Parse(ReadAll(file)).has_value());
    EXPECT_TRUE(SetAsideFiles(file.parent_path()).empty());
    IniSettingsStore store(file);
    for (const std::string name : {"A", "B"}) {
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(store.ReadSetting("Settings", name + std::to_string(i), "lost"), std::to_string(i)) << name << i;
        const SettingPairs list = store.ReadSection("List" + name);
        ASSERT_EQ(list.size(), static_cast<std::size_t>(kWrites)) << name;
        EXPECT_EQ(list.back().second, name + std::to_string(kWrites - 1));
    }
    // The two writers' keys together: 2 × 60 = 120 in Settings.
    EXPECT_EQ(store.ReadSection("Settings").size(), 2u * kWrites);
}

// Once a damaged file cost the drive letters and both lists, and the next damage overwrote it.
TEST(SettingsStore, DamagedFileIsKeptUnderADatedNameAndWhatParsesIsSalvaged) {
    TempDir dir;
    // The damage is a line before any section, a line without '=', and a header missing its ']'.
    // The complete sections around them must still be read.
    const std::string damaged =
        "garbage without a section\n[Drives]\nD=/media/usb\nbroken line\n[Broken\nlost=1\n"
        "[ExcludeS]\nfile1=C:\\TMP\\\n[ExcludeT]\nfile1=C:\\CACHE\\\n";
    const auto file = dir.write("settings.ini", damaged);
    IniSettingsStore store(file);
    EXPECT_EQ(store.ReadSetting("Drives", "D", ""), "/media/usb");
    EXPECT_EQ(store.ReadSetting("ExcludeS", "file1", ""), "C:\\TMP\\");
    EXPECT_EQ(store.ReadSetting("ExcludeT", "file1", ""), "C:\\CACHE\\");
    // Keys under the unclosed header are not read as a section named Broken.
    EXPECT_TRUE(store.ReadSection("Broken").empty());
    auto aside = SetAsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    // CheckDamage returns the path of the set-aside copy, which holds the damaged text unchanged,
    // while settings.ini stays in place.
    EXPECT_EQ(store.CheckDamage(), aside[0]);
    EXPECT_EQ(store.CheckDamage(), std::filesystem::path());  // told once
    EXPECT_EQ(ReadAll(aside[0]), damaged);
    ASSERT_TRUE(std::filesystem::exists(file));

    // A second damage, even within the same second, keeps the first set-aside file.
    dir.write("settings.ini", "[Drives\nE=/media/other\n");
    // Damage written behind the store's back is found on its next check.
    EXPECT_FALSE(store.CheckDamage().empty());
    aside = SetAsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    // Sorting by name puts the first copy first, so the two contents concatenate in the order the
    // damage happened.
    EXPECT_EQ(ReadAll(aside[0]) + ReadAll(aside[1]), damaged + "[Drives\nE=/media/other\n");
    store.WriteSetting("Settings", "FirstRun", "NO");
    // Writing after damage still works and reads back.
    EXPECT_EQ(store.ReadSetting("Settings", "FirstRun", "YES"), "NO");
}

TEST(SettingsStore, UnwritableFolderReportsTheFailure) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0555);
    // A privileged user would not be stopped by the permission, so this runs unprivileged. It
    // returns 0 only when the write failed and lastError says why.
    const int failed = RunUnprivileged([&] {
        IniSettingsStore store(dir / "settings.ini");
        const Status written = store.WriteSetting("S", "k", "v");
        return written.ok() || store.lastError().empty() ? 1 : 0;
    });
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(failed, 0) << "the write into a read-only folder was not reported";
    // The failed write left no settings file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.ini"));
}

// A damaged file in a folder that can't be written stays where it is: the user is told once which
// file and why, and what parses is used.
TEST(SettingsStore, ADamagedFileThatCantBeSetAsideIsToldOnce) {
    TempDir dir;
    const auto file = dir.write("settings.ini", "[Drives]\nD=/media/usb\n[Broken\n");
    ::chmod(file.c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);
    // Codes: 1 means the notice lacks the file name or the system's reason, 2 means the parsed
    // section is not served, and 3 means the notice came twice.
    const int wrong = RunUnprivileged([&] {
        IniSettingsStore store(file);
        const std::string notice = store.TakeDamageNotice();
        const std::string expected = "The settings file " + file.string() + " is damaged and can't be set aside (";
        if (notice.rfind(expected, 0) != 0 || notice.find("Permission denied") == std::string::npos) return 1;
        if (store.ReadSetting("Drives", "D", "") != "/media/usb") return 2;
        return store.TakeDamageNotice().empty() ? 0 : 3;
    });
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(wrong, 0);
    // With both the file and the folder read-only, no copy was made and the file keeps its bytes.
    EXPECT_EQ(SetAsideFiles(dir.path()).size(), 0u);
    EXPECT_EQ(ReadAll(file), "[Drives]\nD=/media/usb\n[Broken\n");
}
