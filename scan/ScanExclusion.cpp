#include "scan/ScanExclusion.h"

namespace quorin {

ScanExclusion ScanExclusion::Read(SettingsStore& settings) {
    ScanExclusion e;
    e.active = settings.ReadSetting("Settings", "ExScan", "1") == "1";
    for (auto& [key, value] : settings.ReadSection("ExcludeS")) e.folders.push_back(std::move(value));
    return e;
}

bool ScanExclusion::Excludes(std::string_view storedFolder) const {
    if (!active) return false;
    for (const std::string& f : folders)
        if (f == storedFolder) return true;
    return false;
}

}  // namespace quorin
