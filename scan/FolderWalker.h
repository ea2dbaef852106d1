#pragma once
// Walks one drive into a SnapShot: depth first, one row per file. Within a folder its files come
// first, in listing order, then its subfolders in the byte order of their names, so folders come
// in the order of their real paths compared name by name as bytes (CompareRel), which is the
// order SnapShots keep and the comparison merges in. Folders on the do-not-scan list and the program's own folders are
// left out with everything below them, and handed over as excluded; each folder entered is handed
// over with its real path, each one that could not be listed (or not every entry of it looked up)
// with the system's reason. The window gets a yield before every subfolder and after every 500th
// file of one folder; the stop request is tested only after the yield before a subfolder. Reader
// threads list folders ahead of the walk (ReadAhead); what the sink gets, and in which order, does
// not depend on how many there are. The regular files of folders under the Fingerprint list get
// a SHA-256 of their content, made on the reader threads; one that can't be read is handed over
// as unhashed with the system's reason. While fingerprints keep the walk waiting, the window gets
// a yield about every tenth of a second, and a stop ends the walk there.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderListing.h"
#include "platform/Result.h"
#include "scan/ReadAhead.h"
#include "scan/ScanCounters.h"
#include "scan/ScanExclusion.h"
#include "scan/ScanFingerprint.h"
#include "scan/WalkSink.h"
#include "store/Work.h"

namespace quorin {

// How a walk ended, when it did not fail.
enum class WalkEnd { Completed, Stopped };

class FolderWalker {
public:
    FolderWalker(WalkSink& sink, const ScanExclusion& exclusion, const WorkContext& work,
                 ScanCounters* counters = nullptr, ReadAheadLimits readAhead = {}, ScanFingerprint fingerprint = {});

    // Walks the drive `drivePath` ("C:") whose root folder on this machine is `root`. A failure
    // means the SnapShot can't be complete (the sink failed, or a folder couldn't be opened for
    // want of resources).
    Result<WalkEnd> ScanFolder(FolderListing& listing, const std::filesystem::path& root, std::string_view drivePath);

private:
    // One folder on the current path.
    struct Level {
        ReadAhead::Node* folder;
        std::size_t storedBase, shownBase, realBase;  // text lengths of the parent's paths
        int filesSinceYield = 0;
        bool listed = false;
    };

    LeftOut classify(std::string_view stored, std::string_view real) const;
    bool addFile(Level& level, const FolderEntry& entry, const ContentHash* hash);
    bool enter(ReadAhead::Node* folder, std::size_t storedBase, std::size_t shownBase, std::size_t realBase);
    void leave(ReadAhead& ahead);

    WalkSink& sink_;
    ScanExclusion exclusion_;  // copies: one per walk, and no reference to a caller's temporary
    WorkContext work_;
    ScanCounters* counters_;
    ReadAheadLimits readAhead_;
    ScanFingerprint fingerprint_;

    std::string stored_;                // Put of the current folder: "C:\" and upper-cased names
    std::string shown_;                 // the same path with the names as listed, for the status line
    std::string real_;                  // the names as listed, joined by "/", under the root: "" for the root
    std::vector<std::string> ownReal_;  // the program's own folders under the root, in real_'s form
    std::vector<Level> levels_;
    const ReadAhead* ahead_ = nullptr;  // while ScanFolder runs
    std::uint64_t bytesBefore_ = 0;     // the counters' hashed bytes when it began
    bool statusShown_ = false;
};

}  // namespace quorin
