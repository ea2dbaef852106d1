/*
 * Takes the SnapShots of a Scan command one drive at a time. It reads the do-not-scan and
 * Fingerprint settings once, then for each drive hands MakeSnapshot a copy of the caller's
 * WorkContext. That copy's yield also polls the mount table, and the result is folded into one
 * ScanOutcome. The counters run on across all drives, and each drive's own counts are taken as
 * differences. The first stop, failure or unmount ends the command at that drive. UnreadSummary
 * and FingerprintListOf are small helpers for the command's callers.
 */
#include "scan/ScanCommand.h"

#include <algorithm>
#include <chrono>

#include "platform/LocalZone.h"
#include "platform/LocaleSeparators.h"
#include "scan/DriveMounted.h"
#include "scan/MakeSnapshot.h"
#include "scan/ScanExclusion.h"
#include "store/OpenedSnapshot.h"

namespace quorin {

ScanOutcome RunScan(const std::vector<std::string>& driveNames, const ScanSources& sources, const WorkContext& work,
                    ScanCounters* counters) {
    ScanOutcome outcome;
    ScanExclusion exclusion = ScanExclusion::Read(sources.settings);
    // The Data folder is always left out; the settings folder only when one was given.
    exclusion.ownFolders.push_back(sources.store.dataFolder());
    if (!sources.settingsFolder.empty()) exclusion.ownFolders.push_back(sources.settingsFolder);
    ScanFingerprint fingerprint = ScanFingerprint::Read(sources.settings);
    // Run-only folders go after the list's own entries, each once: adding "C:\ETC\" when the list
    // already has it changes nothing.
    for (const std::string& folder : sources.fingerprintFolders)
        if (std::find(fingerprint.folders.begin(), fingerprint.folders.end(), folder) == fingerprint.folders.end())
            fingerprint.folders.push_back(folder);
    // This can only turn rehashing on; a false here keeps whatever the Rehash switch said.
    if (sources.rehash) fingerprint.rehash = true;
    const SnapshotScan scan{sources.store,      sources.clock,   sources.listing,       exclusion,
                            LocaleSeparators(), LocalZoneName(), sources.formatVersion, &fingerprint};
    ScanCounters own;
    // With the caller's counters the progress keeps climbing across drives, so one drive's figures
    // are found by subtracting the values before its walk.
    ScanCounters& count = counters ? *counters : own;
    for (const std::string& name : driveNames) {
        const std::optional<Drive> drive = sources.drives.GetDrive(name);
        // A name the drive list does not know is reported by its first two characters, so "D:\"
        // shows as "D:".
        const std::string path = drive ? drive->path() : name.substr(0, 2);
        outcome.lastDrive = path;
        if (!drive || !drive->ready) {
            if (work.status) work.status("Drive " + path + " is not ready!");
            outcome.notReady.push_back(path);
            continue;
        }
        // The walk stops at a yield soon after the mount table shows the drive gone. The table is
        // asked a few times a second, not at every folder: each asking is a system call.
        bool gone = false, stop = work.stopRequested();
        // The zero time point is already past, so the first yield asks the mount table at once.
        std::chrono::steady_clock::time_point nextLook{};
        WorkContext watched = work;
        // The walk reads this local flag, which each yield sets from both the unmount check and
        // the caller's own stop request.
        watched.stopFlag = &stop;
        watched.yield = [&] {
            work.doYield();
            if (sources.mounts && std::chrono::steady_clock::now() >= nextLook) {
                nextLook = std::chrono::steady_clock::now() + kMountLookEvery;
                // Changed() comes first so StillMounted is only asked after the table moved.
                if (sources.mounts->Changed() && !StillMounted(sources.drives, *drive)) gone = true;
            }
            stop = gone || work.stopRequested();
        };
        const ScanCounters before = count;
        Result<SnapshotMade> made = MakeSnapshot(*drive, scan, watched, &count);
        // Gone before the walk's first yield or after its last: the root may have been opened on
        // the empty folder under the mount, or the file was finished from a partial read.
        if (made && !made->stopped && !gone && sources.mounts && sources.mounts->Changed() &&
            !StillMounted(sources.drives, *drive))
            gone = true;
        // A finished walk of a vanished drive already wrote its file, so that file is deleted (the
        // Delete result is ignored). Drives after this one are not scanned.
        if (made && gone) {
            if (!made->stopped) (void)sources.store.Delete(drive->letter, made->displayName);
            outcome.end = ScanEnd::Failed;
            outcome.code = StatusCode::NotReady;
            outcome.message = "Drive " + path + " was unmounted during the scan. Its SnapShot was not made.";
            return outcome;
        }
        if (!made) {
            outcome.end = ScanEnd::Failed;
            outcome.code = made.code();
            // A Busy failure keeps its own message; any other is prefixed with the drive it
            // struck.
            outcome.message = made.code() == StatusCode::Busy
                                  ? made.message()
                                  : "The SnapShot of drive " + path + " could not be made. " + made.message();
            return outcome;
        }
        // A stop ends the whole command without recording this drive as made.
        if (made->stopped) {
            outcome.end = ScanEnd::Stopped;
            return outcome;
        }
        outcome.made.push_back(made->displayName);
        // Per-drive figures: 1000 files counted before and 1500 after give this drive 500.
        const ScanCounters walked{count.files - before.files, count.folders - before.folders,
                                  count.unread - before.unread, count.hashedFiles - before.hashedFiles,
                                  count.hashedBytes - before.hashedBytes};
        outcome.unread += walked.unread;
        outcome.scanned.push_back({path, made->displayName, walked});
    }
    return outcome;
}

std::string UnreadSummary(std::uint64_t unread) {
    // 0 gives ""; 1 gives "1 folder could not be read"; 3 gives "3 folders could not be read".
    if (unread == 0) return {};
    return std::to_string(unread) + (unread == 1 ? " folder" : " folders") + " could not be read";
}

Result<std::vector<std::string>> FingerprintListOf(const SnapshotStore& store, char letter,
                                                   const std::string& displayName) {
    // A SnapShot that cannot be opened passes its open failure on unchanged.
    auto opened = OpenedSnapshot::Open(store.SnapshotPath(letter, displayName), displayName, letter);
    if (!opened) return opened.status();
    return opened->Rows().Fingerprinted();
}

}  // namespace quorin
