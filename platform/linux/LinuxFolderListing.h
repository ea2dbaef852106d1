#pragma once
// Folder listing over Linux descriptors: getdents64 for names and types, fstatat (not following
// links) for sizes and times. Links are recorded as files and never followed, FIFOs, sockets and
// devices are never opened, and the walk stays on the root's file system. A second thread takes a
// share of the stat calls of large folders: they are most of a walk's time.
#include "platform/FolderListing.h"

namespace quorin {

class LinuxFolderListing : public FolderListing {
public:
    // Folders deeper than `heldLevels` below the root don't keep a descriptor open while their
    // subfolders are walked: a very deep tree would otherwise run out of descriptors. Such a
    // folder is read whole when opened and reached again from the deepest held folder by its names.
    explicit LinuxFolderListing(int heldLevels = 64) : heldLevels_(heldLevels < 1 ? 1 : heldLevels) {}
    Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path& root) override;

private:
    int heldLevels_;
};

}  // namespace quorin
