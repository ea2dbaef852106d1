#pragma once
// The Scan command's work, for the main window and the command-line tool alike.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DateTimeText.h"
#include "platform/DriveInfo.h"
#include "platform/FolderListing.h"
#include "platform/MountWatch.h"
#include "platform/Result.h"
#include "platform/SettingsStore.h"
#include "scan/ScanCounters.h"
#include "store/SnapshotRecord.h"
#include "store/SnapshotStore.h"
#include "store/Work.h"

namespace quorin {

struct ScanSources {
    DriveInfo& drives;
    const SnapshotStore& store;
    SettingsStore& settings;
    Clock& clock;
    FolderListing& listing;
    MountWatch* mounts = nullptr;  // when set, a drive unmounted during its walk ends the scan
    // The folder of the settings file, never walked like the store's Data folder; empty when the
    // settings are not kept in a folder.
    std::filesystem::path settingsFolder = {};
    int formatVersion = kSnapshotFormatVersion;  // of the SnapShots written: 1 or 2
    // Folders whose files get fingerprints in this run besides the Fingerprint list, as its entries
    // ("C:\SRV\").
    std::vector<std::string> fingerprintFolders = {};
    bool rehash = false;  // every fingerprint made anew, whatever the switch Rehash says
};

enum class ScanEnd { Completed, Stopped, Failed };

// A new SnapShot and what its walk counted, for the closing message.
struct ScannedDrive {
    std::string drive;  // "X:"
    std::string displayName;
    ScanCounters counts;
};

struct ScanOutcome {
    ScanEnd end = ScanEnd::Completed;
    std::string lastDrive;              // "X:" of the last drive looked up: the tab to select
    std::string message;                // Failed: which drive and why
    StatusCode code = StatusCode::Ok;   // Failed: the kind of failure, never Ok (NotReady: unmounted)
    std::vector<std::string> made;      // display names of the new SnapShots, in order
    std::vector<std::string> notReady;  // "X:" of each drive passed over as not ready
    std::uint64_t unread = 0;           // folders the new SnapShots could not read
    std::vector<ScannedDrive> scanned;  // each new SnapShot with its drive and counts, in order
};

// Takes one SnapShot of each named drive ("C:", the checked ones in list order, or the selected
// one), reading the do-not-scan switch and list and the Fingerprint list once. A drive that is not ready gets the
// status "Drive X: is not ready!" and is passed over. A stop or a failure ends the command at that drive and leaves no
// file of it; earlier SnapShots stay. A drive that is unmounted (or whose mount point gets another file system) during
// its walk is such a failure: what was read of it is no SnapShot.
ScanOutcome RunScan(const std::vector<std::string>& driveNames, const ScanSources& sources, const WorkContext& work,
                    ScanCounters* counters = nullptr);

// The Fingerprint list a SnapShot was taken with: a scan of the drive now that adds it to its own
// reads the drive as that SnapShot read it, so a comparison of the two sees every change of content.
Result<std::vector<std::string>> FingerprintListOf(const SnapshotStore& store, char letter,
                                                   const std::string& displayName);

// "3 folders could not be read" (one folder: "1 folder ..."), for the end of a scan; "" for none.
std::string UnreadSummary(std::uint64_t unread);

}  // namespace quorin
