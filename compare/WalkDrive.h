#pragma once
// The walk of a drive into any sink, as a scan walks it. Its own file: the walker's read-ahead and
// the comparison's are two things of one name, which no file may see both of.
#include "platform/DriveInfo.h"
#include "platform/FolderListing.h"
#include "platform/Result.h"
#include "scan/ScanCounters.h"
#include "scan/ScanExclusion.h"
#include "scan/ScanFingerprint.h"
#include "scan/WalkSink.h"
#include "store/Work.h"

namespace quorin {

// Ok once the whole drive was handed over, the code Stopped when the walk was stopped.
Status WalkDrive(WalkSink& sink, const Drive& drive, FolderListing& listing, const ScanExclusion& exclusion,
                 ScanFingerprint fingerprint, const WorkContext& work, ScanCounters* counters);

}  // namespace quorin
