#pragma once
// The Fingerprint list as one Scan command reads it: the values of section "Fingerprint" and the
// folders added for one run. The files under these folders get a SHA-256 of their content.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"
#include "scan/PriorFingerprints.h"

namespace quorin {

struct ScanFingerprint {
    std::vector<std::string> folders;  // stored texts such as "C:\ETC\"
    // Hash every file anew rather than keep the previous SnapShot's fingerprint of an unchanged one.
    bool rehash = false;
    // The previous SnapShot's fingerprints of the drive walked, kept for unchanged files.
    std::shared_ptr<const PriorFingerprints> prior = {};

    // The section, and the switch Rehash (off when missing).
    static ScanFingerprint Read(SettingsStore& settings);
    // Whether a folder's files get fingerprints: the folder (upper-cased stored text) is an entry or
    // lies below one.
    bool Covers(std::string_view storedFolder) const;
    // The entries of drive `drivePath` ("C:") that can cover a folder, each once, in list order.
    std::vector<std::string> InForce(std::string_view drivePath) const;
};

}  // namespace quorin
