/*
 * Writes the first-start defaults to the settings store once, guarded by the FirstRun key.
 */
#include "app/FirstRun.h"

#include <algorithm>

#include "config/SettingsKeys.h"

namespace quorin {

bool ApplyFirstRunDefaults(SettingsStore& settings, const std::function<void()>& writeExclusionLists, bool keepStored) {
    // Exactly "YES": a "yes" written by hand must not bring the defaults back.
    if (settings.ReadSetting(kSettingsSection, kFirstRunKey, kFirstRunPending) != kFirstRunPending) return false;
    // Without keepStored the list is empty, so every switch key is written.
    const SettingPairs stored = keepStored ? settings.ReadSection(kSettingsSection) : SettingPairs{};
    for (std::string_view key : kSwitchKeys) {
        const bool there =
            std::any_of(stored.begin(), stored.end(), [key](const auto& pair) { return pair.first == key; });
        if (!there) settings.WriteSetting(kSettingsSection, key, kSwitchOn);
    }
    if (writeExclusionLists) writeExclusionLists();
    // Written last, so a start interrupted before this point writes the defaults again next time.
    settings.WriteSetting(kSettingsSection, kFirstRunKey, kFirstRunDone);
    return true;
}

}  // namespace quorin
