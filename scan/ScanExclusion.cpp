#include "scan/ScanExclusion.h"

#include "config/ExclusionLists.h"
#include "config/SettingsKeys.h"
#include "config/Switches.h"

namespace quorin {

ScanExclusion ScanExclusion::Read(SettingsStore& settings) {
    ScanExclusion e;
    e.active = ReadExactlyOneSwitch(settings, kExScanKey);
    e.folders = ReadEntries(settings, kScanListSection);
    return e;
}

bool ScanExclusion::Excludes(std::string_view storedFolder) const {
    if (!active) return false;
    for (const std::string& f : folders)
        if (f == storedFolder) return true;
    return false;
}

}  // namespace quorin
