#pragma once
// Folder listing over Linux descriptors: getdents64 for names and types, fstatat (not following
// links) for sizes, times, modes and owners. Links are recorded as files and never followed, FIFOs,
// sockets and devices are never opened, and the walk stays on the root's mount (another mount,
// even a bind mount of the same file system, is a drive of its own).
#include "platform/FolderListing.h"
#include "platform/linux/FolderIdentity.h"

namespace quorin {

class LinuxFolderListing : public FolderListing {
public:
    // Folders deeper than `heldLevels` below the root don't keep a descriptor open while their
    // subfolders are walked: a very deep tree would otherwise run out of descriptors. Such a
    // folder is read whole when opened and reached again from the deepest held folder by its names.
    // `mountIds` is where mount ids come from first; the tests use it to try the fallbacks.
    explicit LinuxFolderListing(int heldLevels = 64, MountIds mountIds = MountIds::Statx)
        : heldLevels_(heldLevels < 1 ? 1 : heldLevels), mountIds_(mountIds) {}
    Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path& root) override;
    // The thread's voluntary context switches: it gave up the processor to wait.
    std::uint64_t WaitsOfThisThread() const override;

private:
    int heldLevels_;
    MountIds mountIds_;
};

}  // namespace quorin
