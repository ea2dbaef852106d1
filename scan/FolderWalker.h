#pragma once
// Walks one drive into a SnapShot: depth first, in listing order, one row per file. Folders on
// the do-not-scan list are left out with everything below them. The window gets a yield before
// every subfolder and after every 500th file of one folder; the stop request is tested only after
// the yield before a subfolder.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderListing.h"
#include "platform/Result.h"
#include "scan/ScanCounters.h"
#include "scan/ScanExclusion.h"
#include "store/SnapshotWriter.h"
#include "store/Work.h"

namespace quorin {

class FolderWalker {
public:
    FolderWalker(SnapshotWriter& rows, const ScanExclusion& exclusion, const WorkContext& work,
                 ScanCounters* counters = nullptr);

    // Walks the drive `drivePath` ("C:") whose root folder on this machine is `root`. The value
    // is "" when the walk completed and "STOPED" when a stop request ended it; a failure means
    // the SnapShot can't be complete (the database failed, or a folder couldn't be opened for
    // want of resources).
    Result<std::string> ScanFolder(FolderListing& listing, const std::filesystem::path& root,
                                   std::string_view drivePath);

private:
    struct Level {
        std::unique_ptr<Folder> folder;
        std::size_t storedBase, shownBase;  // text lengths of the parent's path
        int filesSinceYield = 0;
    };

    bool addFile(Level& level, const FolderEntry& entry);
    void leave();

    SnapshotWriter& rows_;
    ScanExclusion exclusion_;  // copies: one per walk, and no reference to a caller's temporary
    WorkContext work_;
    ScanCounters* counters_;

    std::string stored_;    // Put of the current folder: "C:\" and upper-cased names
    std::string shown_;     // the same path with the names as listed, for the status line
    std::string fileName_;  // reused for each upper-cased file name
    std::vector<Level> levels_;
    bool statusShown_ = false;
};

}  // namespace quorin
