/*
 * Reads the do-not-scan switch and list once. It then answers by exact text whether a stored
 * folder is left out, and which entries of one drive are recorded as in force.
 */
#include "scan/ScanExclusion.h"

#include <algorithm>

#include "config/ExclusionLists.h"
#include "config/SettingsKeys.h"
#include "config/Switches.h"
#include "store/Collation.h"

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

std::vector<std::string> ScanExclusion::InForce(std::string_view drivePath) const {
    std::vector<std::string> out;
    if (!active) return out;
    for (const std::string& f : folders) {
        // With drivePath "C:", "C:\WINDOWS\" passes, but "CD\X\" and "C:" fail: the entry must be
        // longer and have "\" right after the drive.
        const bool onDrive = f.size() > drivePath.size() && f.compare(0, drivePath.size(), drivePath) == 0 &&
                             f[drivePath.size()] == '\\';
        if (!onDrive || f.back() != '\\' || f != UpperAscii(f)) continue;
        // Repeats are dropped, keeping the order of first appearance.
        if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    }
    return out;
}

}  // namespace quorin
