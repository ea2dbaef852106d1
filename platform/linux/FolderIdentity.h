#pragma once
// Which mount a folder descriptor lies on. Mounts are told apart by the mount table's own ids, not
// by device numbers: a bind mount of the same file system has the device of its source, and a
// btrfs subvolume has a device of its own while being part of the same mount.
#include <cstdint>

namespace quorin {

enum class MountIds {
    Statx,   // statx's STATX_MNT_ID (Linux 5.8 and later), else the table's ids
    Table,   // the table's id of the descriptor, from /proc/self/fdinfo
    Device,  // no mount ids at all (/proc missing): the device number stands in
};

struct FolderIdentity {
    std::uint64_t device = 0, inode = 0, mount = 0;
};

// The best source of mount ids that works for `fd`, starting at `preferred`. Decided once per walk,
// so every folder of the walk is compared by the same kind of id.
MountIds ChooseMountIds(int fd, MountIds preferred);
// False with errno set when the descriptor can't be looked up.
bool IdentifyFolder(int fd, MountIds ids, FolderIdentity& out);

}  // namespace quorin
