#pragma once
// A SnapShot compared with the drive as it is now, with no SnapShot written: the walk reads the
// drive on a thread of its own and feeds the merge as it goes (compare/LiveFeed.h), so nothing is
// written and read back. It joins the scan and the comparison, which know nothing of each other,
// and is a library of its own for that reason.
#include <filesystem>
#include <functional>
#include <string>

#include "compare/CompareSnapshots.h"
#include "platform/DriveInfo.h"
#include "scan/ScanCommand.h"
#include "scan/ScanCounters.h"

namespace quorin {

struct CompareNowRequest {
    std::string snapshot;  // display name of the drive's SnapShot to compare with
    // As CompareRequest's: empty for the drive's "tempcomp.tmp".
    std::filesystem::path resultPath = {};
    // Runs once the whole drive was read, before the report is shown, with what the walk counted.
    std::function<void(const ScanCounters&)> walked = {};
};

// Whether a SnapShot of this format can be compared with the drive this way: one of format 2. An
// older one is compared with a SnapShot of the drive, taken and then compared.
bool ComparesWithNow(int formatVersion);

// Holds the drive's lock throughout, as a scan does. The drive is read as a scan that adds the
// SnapShot's Fingerprint list to its own reads it (the do-not-scan switch and list, the program's
// own folders), and is known by the moment the walk starts and the name a SnapShot taken then would
// get; the two sides are ordered by their moments and the report is filled and shown as
// CompareSnapshots does. `counters` follows the walk at the yields of services.work, and its
// status line gets the folder being read. A stop ends the walk and the merge alike; a failure of
// the walk, or a drive unmounted during it, fails the comparison as it would fail a scan.
CompareOutcome CompareWithNow(const Drive& drive, const CompareNowRequest& request, const ScanSources& scan,
                              CompareServices& services, ScanCounters* counters = nullptr);

}  // namespace quorin
