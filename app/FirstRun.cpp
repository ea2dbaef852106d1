#include "app/FirstRun.h"

namespace quorin {

bool ApplyFirstRunDefaults(SettingsStore& settings, const std::function<void()>& writeExclusionLists) {
    // Exactly "YES": a "yes" written by hand must not bring the defaults back.
    if (settings.ReadSetting("Settings", "FirstRun", "YES") != "YES") return false;
    for (const char* key : {"SizeChanges", "DateChanges", "ExScan", "ExTrack"}) settings.WriteSetting("Settings", key, "1");
    if (writeExclusionLists) writeExclusionLists();
    settings.WriteSetting("Settings", "FirstRun", "NO");
    return true;
}

}  // namespace quorin
