/*
 * Walks one drive from its mount point into the sink with a newly built FolderWalker. The walk's
 * Stopped end becomes the Stopped status, and any other successful end becomes Ok.
 */
#include "compare/WalkDrive.h"

#include <utility>

#include "scan/FolderWalker.h"

namespace quorin {

Status WalkDrive(WalkSink& sink, const Drive& drive, FolderListing& listing, const ScanExclusion& exclusion,
                 ScanFingerprint fingerprint, const WorkContext& work, ScanCounters* counters) {
    FolderWalker walker(sink, exclusion, work, counters, {}, std::move(fingerprint));
    Result<WalkEnd> walked = walker.ScanFolder(listing, drive.mountPoint, drive.path());
    if (!walked) return walked.status();
    return *walked == WalkEnd::Stopped ? Status::Stopped() : Status::Ok();
}

}  // namespace quorin
