#include "config/FirstRun.h"

#include <algorithm>

#include "config/ExclusionLists.h"
#include "config/SettingsKeys.h"

namespace quorin {

bool FirstRunPending(SettingsStore& settings) {
    // Exactly "YES": a "yes" written by hand must not bring the defaults back.
    return settings.ReadSetting(kSettingsSection, kFirstRunKey, kFirstRunPending) == kFirstRunPending;
}

Result<bool> WriteFirstRunDefaults(SettingsStore& settings, const std::vector<Drive>& drives,
                                   const std::filesystem::path& cacheFolder, bool keepStored) {
    // Most starts find them written: asked first without the lock, which a read-only medium can't give.
    if (!FirstRunPending(settings)) return false;
    bool written = false;
    const Status changed = settings.Change([&](SettingsStore& store) {
        // Asked again inside the change: another program may have written them meanwhile.
        if (!FirstRunPending(store)) return Status::Ok();
        // Without the key no program has written defaults: switches and lists already there were
        // written by hand (as quorin-cli users long did) and stay; "YES" asks for the defaults whole.
        const bool keep = keepStored || store.ReadSetting(kSettingsSection, kFirstRunKey, "") != kFirstRunPending;
        const SettingPairs stored = keep ? store.ReadSection(kSettingsSection) : SettingPairs{};
        for (std::string_view key : kSwitchKeys) {
            const bool there =
                std::any_of(stored.begin(), stored.end(), [key](const auto& pair) { return pair.first == key; });
            if (!there)
                if (Status s = store.WriteSetting(kSettingsSection, key, kSwitchOn); !s) return s;
        }
        const ExclusionEntries entries = DefaultEntries(drives, cacheFolder);
        for (std::string_view section : {kScanListSection, kTraceListSection}) {
            if (keep && !store.ReadSection(section).empty()) continue;
            if (Status s = WriteEntries(store, section, entries); !s) return s;
        }
        if (!(keep && !store.ReadSection(kFingerprintSection).empty()))
            if (Status s = WriteEntries(store, kFingerprintSection, DefaultFingerprintEntries(drives)); !s) return s;
        if (Status s = store.WriteSetting(kSettingsSection, kFirstRunKey, kFirstRunDone); !s) return s;
        written = true;
        return Status::Ok();
    });
    if (!changed) return changed;
    return written;
}

}  // namespace quorin
