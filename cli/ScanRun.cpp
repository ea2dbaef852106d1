/*
 * Runs the engine's scan over the named drives with Linux folder listing and mount watching. It
 * feeds interrupts and progress into the work context, then closes the progress line with a result
 * that matches how the scan ended. The outcome is returned unchanged for the caller to report.
 */
#include "cli/ScanRun.h"

#include "cli/Interrupt.h"
#include "cli/ScanProgress.h"
#include "platform/DateTimeText.h"
#include "platform/linux/LinuxFolderListing.h"
#include "platform/linux/LinuxMountWatch.h"

namespace quorin::cli {

ScanOutcome ScanDrives(const std::vector<std::string>& names, DriveInfo& drives, const SnapshotStore& store,
                       SettingsStore& settings, const ScanChoices& choices) {
    SystemClock clock;
    LinuxFolderListing listing;
    ScanCounters counters;
    ScanProgress progress(counters);
    bool stop = false;
    WorkContext work;
    work.stopFlag = &stop;
    // Each yield turns a caught interrupt signal into the stop flag the scan checks, and gives the
    // progress line a chance to redraw.
    work.yield = [&] {
        if (InterruptSignal() != 0) stop = true;
        progress.Tick();
    };
    work.status = [&](std::string_view text) { progress.Folder(text); };
    CatchInterrupts();

    LinuxMountWatch mounts;
    ScanSources sources{drives, store, settings, clock, listing, &mounts};
    sources.settingsFolder = settings.Folder();
    sources.fingerprintFolders = choices.fingerprintFolders;
    sources.rehash = choices.rehash;
    ScanOutcome outcome = RunScan(names, sources, work, &counters);
    switch (outcome.end) {
        case ScanEnd::Completed:
            // Drives that were all not ready were never scanned: the caller says so, and nothing else.
            if (outcome.made.empty() && !outcome.notReady.empty())
                progress.Clear();
            else
                progress.Finish("Scan completed", UnreadSummary(outcome.unread));
            break;
        case ScanEnd::Stopped:
            progress.Finish("Scan stopped");
            break;
        case ScanEnd::Failed:
            progress.Finish("Scan failed");
            break;
    }
    return outcome;
}

}  // namespace quorin::cli
