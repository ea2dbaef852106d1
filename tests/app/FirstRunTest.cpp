/*
 * Checks ApplyFirstRunDefaults on an in-memory store: it writes the default switches, calls the
 * supplied list writer, then sets FirstRun to NO, and returns whether it did this.
 */
#include <gtest/gtest.h>

#include "app/FirstRun.h"
#include "platform/testing/MemorySettingsStore.h"

using namespace quorin;

TEST(FirstRunDefaults, MissingKeyWritesTheSwitchesThenTheListsThenNoOnce) {
    MemorySettingsStore settings;
    int listsWritten = 0;
    // The callback checks the store at the moment it is called, which proves the order of the
    // writes.
    const auto lists = [&] {
        ++listsWritten;
        // The lists come after the switches and before FirstRun is marked.
        EXPECT_EQ(settings.ReadSetting("Settings", "ModeChanges", ""), "1");
        EXPECT_EQ(settings.ReadSetting("Settings", "FirstRun", "missing"), "missing");
    };
    // A missing FirstRun key counts as a first run.
    EXPECT_TRUE(ApplyFirstRunDefaults(settings, lists));
    const SettingPairs expected{{"SizeChanges", "1"}, {"DateChanges", "1"}, {"ExScan", "1"},
                                {"ExTrack", "1"},     {"ModeChanges", "1"}, {"FirstRun", "NO"}};
    EXPECT_EQ(settings.ReadSection("Settings"), expected);
    EXPECT_EQ(listsWritten, 1);

    // The second start finds "NO" and writes nothing.
    const int writes = settings.writes();
    EXPECT_FALSE(ApplyFirstRunDefaults(settings, lists));
    EXPECT_EQ(settings.writes(), writes);
    EXPECT_EQ(listsWritten, 1);
}

TEST(FirstRunDefaults, OnlyExactlyYesWritesThem) {
    // Each value is written first, so a store that stays at one write has been left untouched; any
    // value but an exact YES, including case and space variants, leaves it so.
    for (const char* value : {"NO", "yes", "Yes", "", "YES ", "1"}) {
        MemorySettingsStore settings;
        settings.WriteSetting("Settings", "FirstRun", value);
        bool listsWritten = false;
        EXPECT_FALSE(ApplyFirstRunDefaults(settings, [&] { listsWritten = true; })) << '"' << value << '"';
        EXPECT_EQ(settings.writes(), 1) << '"' << value << '"';
        EXPECT_FALSE(listsWritten);
    }
    MemorySettingsStore settings;
    settings.WriteSetting("Settings", "FirstRun", "YES");
    // An empty callback is accepted when FirstRun is YES.
    EXPECT_TRUE(ApplyFirstRunDefaults(settings, {}));
    EXPECT_EQ(settings.ReadSetting("Settings", "FirstRun", ""), "NO");
}
