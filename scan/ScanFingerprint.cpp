#include "scan/ScanFingerprint.h"

#include <algorithm>

#include "config/ExclusionLists.h"
#include "config/SettingsKeys.h"
#include "config/Switches.h"
#include "store/Collation.h"

namespace quorin {

namespace {

// As an exclusion entry: one that does not end in "\" or has lower-case letters never equals the
// start of a stored folder, so it covers nothing and is not recorded as in force.
bool usable(const std::string& entry) { return !entry.empty() && entry.back() == '\\' && entry == UpperAscii(entry); }

}  // namespace

ScanFingerprint ScanFingerprint::Read(SettingsStore& settings) {
    ScanFingerprint f;
    f.folders = ReadEntries(settings, kFingerprintSection);
    f.rehash = ReadWholeNumberSwitch(settings, kRehashKey, false);
    return f;
}

bool ScanFingerprint::Covers(std::string_view storedFolder) const {
    return std::any_of(folders.begin(), folders.end(), [storedFolder](const std::string& f) {
        return usable(f) && storedFolder.size() >= f.size() && storedFolder.compare(0, f.size(), f) == 0;
    });
}

std::vector<std::string> ScanFingerprint::InForce(std::string_view drivePath) const {
    std::vector<std::string> out;
    for (const std::string& f : folders) {
        const bool onDrive = f.size() > drivePath.size() && f.compare(0, drivePath.size(), drivePath) == 0 &&
                             f[drivePath.size()] == '\\';
        if (!onDrive || !usable(f)) continue;
        if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    }
    return out;
}

}  // namespace quorin
