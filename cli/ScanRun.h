#pragma once
// The scan of quorin-cli: the engine's Scan command with its progress on standard error, stopped
// by Ctrl+C or SIGTERM. The caller reports the outcome.
#include <string>
#include <vector>

#include "platform/DriveInfo.h"
#include "platform/SettingsStore.h"
#include "scan/ScanCommand.h"
#include "store/SnapshotStore.h"

namespace quorin::cli {

// What one run asks beyond the settings.
struct ScanChoices {
    std::vector<std::string> fingerprintFolders;  // entries added to the Fingerprint list ("C:\SRV\")
    bool rehash = false;
};

// `names` are known drives ("C:"); the progress line ends with the outcome's summary.
ScanOutcome ScanDrives(const std::vector<std::string>& names, DriveInfo& drives, const SnapshotStore& store,
                       SettingsStore& settings, const ScanChoices& choices = {});

}  // namespace quorin::cli
