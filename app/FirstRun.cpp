#include "app/FirstRun.h"

#include "config/SettingsKeys.h"

namespace quorin {

bool ApplyFirstRunDefaults(SettingsStore& settings, const std::function<void()>& writeExclusionLists) {
    // Exactly "YES": a "yes" written by hand must not bring the defaults back.
    if (settings.ReadSetting(kSettingsSection, kFirstRunKey, kFirstRunPending) != kFirstRunPending) return false;
    for (std::string_view key : kSwitchKeys) settings.WriteSetting(kSettingsSection, key, kSwitchOn);
    if (writeExclusionLists) writeExclusionLists();
    settings.WriteSetting(kSettingsSection, kFirstRunKey, kFirstRunDone);
    return true;
}

}  // namespace quorin
