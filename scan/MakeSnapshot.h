#pragma once
// One drive into one SnapShot, holding the drive's lock throughout: what killed runs left is
// cleared, a fresh ".tmp" file is claimed in the drive's folder, the walk, then the ".mdb" name.
// A drive busy in another program is a Busy failure. Whatever ends the walk early (a stop, a failure) deletes the
// ".tmp"; an existing SnapShot is never overwritten.
#include <string>

#include "platform/DateTimeText.h"
#include "platform/DriveInfo.h"
#include "platform/FolderListing.h"
#include "platform/LocaleSeparators.h"
#include "platform/Result.h"
#include "scan/ScanCounters.h"
#include "scan/ScanExclusion.h"
#include "scan/ScanFingerprint.h"
#include "store/SnapshotRecord.h"
#include "store/SnapshotStore.h"
#include "store/Work.h"

namespace quorin {

struct SnapshotScan {
    const SnapshotStore& store;
    Clock& clock;
    FolderListing& listing;
    const ScanExclusion& exclusion;
    DateTimeSeparators separators;
    std::string zone;                            // the time zone the date texts are written in (LocalZone.h)
    int formatVersion = kSnapshotFormatVersion;  // of the file written: 1 or 2
    // The folders whose files get fingerprints; format 2 only, which has a place for them.
    const ScanFingerprint* fingerprint = nullptr;
};

struct SnapshotMade {
    bool stopped = false;
    std::string displayName;  // of the new SnapShot, when not stopped
};

Result<SnapshotMade> MakeSnapshot(const Drive& drive, const SnapshotScan& scan, const WorkContext& work,
                                  ScanCounters* counters = nullptr);

}  // namespace quorin
