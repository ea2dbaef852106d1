/*
 * Tests that WriteFirstRunDefaults fills a settings store once: six switches set to "1", the
 * ExcludeS and ExcludeT lists from DefaultEntries, the Fingerprint list from
 * DefaultFingerprintEntries, and FirstRun set to "NO". Machine supplies the drives and cache
 * folder every call receives, and ListPairs turns an entry list into the file1..fileN pairs a
 * section should hold. The memory store's write counter proves that a later call writes nothing.
 * Two processes sharing one ini file prove that only one of them writes the defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "config/ExclusionLists.h"
#include "config/FirstRun.h"
#include "platform/linux/IniSettingsStore.h"
#include "platform/testing/MemorySettingsStore.h"
#include "tests/TempDir.h"
#include "tests/Together.h"

using namespace quorin;
using quorin::test::RunTogether;
using quorin::test::TempDir;

namespace {

// Drive C: at a temporary folder holding the user's cache, and a data drive D:.
struct Machine {
    // The cache lies under C:'s folder, so the last default entry names it as
    // C:\HOME\ANNA\.CACHE\, which the first test checks.
    Machine() { std::filesystem::create_directories(dir / "c/home/anna/.cache"); }
    TempDir dir;
    // Neither drive's folder holds the system's /etc or /boot, so these drives leave the
    // Fingerprint section empty.
    std::vector<Drive> drives{{'C', kDriveFixed, true, "/", dir / "c"}, {'D', kDriveFixed, true, "data", dir / "d"}};
    std::filesystem::path cache = dir / "c/home/anna/.cache";
};

SettingPairs ListPairs(const ExclusionEntries& entries) {
    SettingPairs pairs;
    // Numbering starts at 1: entries {"A\", "B\"} give {"file1", "A\"}, {"file2", "B\"}, the
    // layout WriteEntries stores.
    for (std::size_t i = 0; i < entries.size(); ++i) pairs.emplace_back("file" + std::to_string(i + 1), entries[i]);
    return pairs;
}

}  // namespace

TEST(FirstRunDefaults, MissingKeyWritesTheSwitchesTheListsThenNoOnce) {
    Machine m;
    MemorySettingsStore settings;
    EXPECT_TRUE(FirstRunPending(settings));
    Result<bool> written = WriteFirstRunDefaults(settings, m.drives, m.cache);
    ASSERT_TRUE(written.ok()) << written.message();
    EXPECT_TRUE(*written);
    // The whole section is compared, so a missing key, an extra key or another order fails, with
    // FirstRun "NO" last.
    const SettingPairs expected{{"SizeChanges", "1"}, {"DateChanges", "1"}, {"ExScan", "1"},   {"ExTrack", "1"},
                                {"ModeChanges", "1"}, {"MovedFiles", "1"},  {"FirstRun", "NO"}};
    EXPECT_EQ(settings.ReadSection("Settings"), expected);
    const SettingPairs list = ListPairs(DefaultEntries(m.drives, m.cache));
    EXPECT_EQ(list.back().second, "C:\\HOME\\ANNA\\.CACHE\\");
    EXPECT_EQ(settings.ReadSection("ExcludeS"), list);
    EXPECT_EQ(settings.ReadSection("ExcludeT"), list);
    EXPECT_TRUE(settings.ReadSection("Fingerprint").empty());  // no drive holds the system's folders

    // A C: drive mounted at "/" holds the real system folders, so here Fingerprint is filled,
    // starting with C:\ETC\.
    MemorySettingsStore system;
    const std::vector<Drive> root = {{'C', kDriveFixed, true, "/", "/"}};
    ASSERT_TRUE(WriteFirstRunDefaults(system, root, m.cache).ok());
    EXPECT_EQ(system.ReadSection("Fingerprint"), ListPairs(DefaultFingerprintEntries(root)));
    EXPECT_EQ(system.ReadSection("Fingerprint").front().second, "C:\\ETC\\");

    // The second start finds "NO" and writes nothing, even where the user emptied a list.
    settings.DeleteSection("ExcludeT");
    // Counting writes before the second call proves that it writes nothing, not just that the
    // values happen to match.
    const int writes = settings.writes();
    Result<bool> again = WriteFirstRunDefaults(settings, m.drives, m.cache);
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(*again);
    EXPECT_EQ(settings.writes(), writes);
    EXPECT_TRUE(settings.ReadSection("ExcludeT").empty());
}

TEST(FirstRunDefaults, OnlyExactlyYesWritesThem) {
    Machine m;
    // Only exactly "YES" asks for defaults: lower case, a trailing space, an empty value or "1"
    // all count as done. The single write counted is the test's own.
    for (const char* value : {"NO", "yes", "Yes", "", "YES ", "1"}) {
        MemorySettingsStore settings;
        settings.WriteSetting("Settings", "FirstRun", value);
        EXPECT_FALSE(FirstRunPending(settings)) << '"' << value << '"';
        EXPECT_FALSE(*WriteFirstRunDefaults(settings, m.drives, m.cache)) << '"' << value << '"';
        EXPECT_EQ(settings.writes(), 1) << '"' << value << '"';
    }
    MemorySettingsStore settings;
    settings.WriteSetting("Settings", "FirstRun", "YES");
    EXPECT_TRUE(*WriteFirstRunDefaults(settings, m.drives, m.cache));
    EXPECT_EQ(settings.ReadSetting("Settings", "FirstRun", ""), "NO");
}

// What is stored stays after a salvage, and where no program has written FirstRun (values written
// by hand); a stored "YES" asks for every default anew.
TEST(FirstRunDefaults, StoredValuesStayUnlessYesIsStored) {
    Machine m;
    const struct {
        const char* firstRun;  // nullptr: no key
        bool salvaged;
        bool kept;
    } cases[] = {{nullptr, false, true}, {nullptr, true, true}, {"YES", true, true}, {"YES", false, false}};
    for (const auto& c : cases) {
        MemorySettingsStore settings;
        settings.WriteSetting("Settings", "ExScan", "0");
        if (c.firstRun) settings.WriteSetting("Settings", "FirstRun", c.firstRun);
        settings.WriteSetting("ExcludeS", "file1", "C:\\MINE\\");
        ASSERT_TRUE(*WriteFirstRunDefaults(settings, m.drives, m.cache, c.salvaged));
        const std::string which = std::string(c.firstRun ? c.firstRun : "no key") + (c.salvaged ? ", salvaged" : "");
        EXPECT_EQ(settings.ReadSetting("Settings", "ExScan", ""), c.kept ? "0" : "1") << which;
        EXPECT_EQ(settings.ReadSetting("Settings", "ExTrack", ""), "1") << which;
        EXPECT_EQ(ReadEntries(settings, "ExcludeS"),
                  c.kept ? ExclusionEntries{"C:\\MINE\\"} : DefaultEntries(m.drives, m.cache))
            << which;
        EXPECT_EQ(ReadEntries(settings, "ExcludeT"), DefaultEntries(m.drives, m.cache)) << which;
        EXPECT_EQ(settings.ReadSetting("Settings", "FirstRun", ""), "NO") << which;
    }
}

TEST(FirstRunDefaults, AWriteThatFailsLeavesFirstRunPending) {
    Machine m;
    MemorySettingsStore settings;
    // While failure is set, the store's writes fail with this text, which the Result must carry
    // unchanged.
    settings.failure = "No space left on device";
    Result<bool> written = WriteFirstRunDefaults(settings, m.drives, m.cache);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.message(), "No space left on device");
    settings.failure.clear();
    EXPECT_TRUE(FirstRunPending(settings));
    // No Settings key was left behind, so FirstRunPending stays true and the next start tries
    // again.
    EXPECT_TRUE(settings.ReadSection("Settings").empty());
}

// Two programs starting at once on a fresh file: one writes the defaults, the other finds them
// written and keeps what the first wrote, and what either wrote beside them stays.
TEST(FirstRunDefaults, TwoProgramsStartingAtOnceWriteThemOnce) {
    Machine m;
    for (int round = 0; round < 10; ++round) {
        // Each round uses a fresh folder, so both processes always start from no file.
        const auto file = m.dir / std::to_string(round) / "settings.ini";
        const auto start = [&](const std::string& name) {
            // name is captured by value because start's parameter ends when start returns; file
            // and m outlive RunTogether and are taken by reference.
            return [&, name]() {
                IniSettingsStore store(file);
                if (!store.WriteSetting("Drives", name, "/media/" + name)) return 1;
                Result<bool> written = WriteFirstRunDefaults(store, m.drives, m.cache);
                if (!written) return 2;
                // 1 and 2 mark failures, 10 a process that wrote the defaults, 11 one that found
                // them written; the sorted codes must be exactly {10, 11}.
                return *written ? 10 : 11;
            };
        };
        std::vector<int> codes = RunTogether({start("E"), start("F")});
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, (std::vector<int>{10, 11})) << round;
        IniSettingsStore store(file);
        // Both Drives keys survive, so neither process's rewrite of the file dropped the other's
        // key.
        EXPECT_EQ(store.ReadSection("Drives").size(), 2u);
        EXPECT_EQ(store.ReadSetting("Settings", "FirstRun", ""), "NO");
        EXPECT_EQ(ReadEntries(store, "ExcludeS"), DefaultEntries(m.drives, m.cache));
        EXPECT_EQ(ReadEntries(store, "ExcludeT"), DefaultEntries(m.drives, m.cache));
    }
}
