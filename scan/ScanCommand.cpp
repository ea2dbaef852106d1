#include "scan/ScanCommand.h"

#include "platform/LocaleSeparators.h"
#include "scan/MakeSnapshot.h"
#include "scan/ScanExclusion.h"

namespace quorin {

ScanOutcome RunScan(const std::vector<std::string>& driveNames, const ScanSources& sources, const WorkContext& work,
                    ScanCounters* counters) {
    ScanOutcome outcome;
    const ScanExclusion exclusion = ScanExclusion::Read(sources.settings);
    const SnapshotScan scan{sources.store, sources.clock, sources.listing, exclusion, LocaleSeparators()};
    for (const std::string& name : driveNames) {
        const std::optional<Drive> drive = sources.drives.GetDrive(name);
        const std::string path = drive ? drive->path() : name.substr(0, 2);
        outcome.lastDrive = path;
        if (!drive || !drive->ready) {
            if (work.status) work.status("Drive " + path + " is not ready!");
            outcome.notReady.push_back(path);
            continue;
        }
        Result<SnapshotMade> made = MakeSnapshot(*drive, scan, work, counters);
        if (!made) {
            outcome.end = ScanEnd::Failed;
            outcome.code = made.code();
            outcome.message = "The SnapShot of drive " + path + " could not be made. " + made.message();
            return outcome;
        }
        if (made->stopped) {
            outcome.end = ScanEnd::Stopped;
            return outcome;
        }
        outcome.made.push_back(made->displayName);
    }
    return outcome;
}

}  // namespace quorin
