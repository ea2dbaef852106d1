#include "platform/FolderDriveInfo.h"

#include <sys/statvfs.h>

namespace quorin {

std::vector<Drive> FolderDriveInfo::Drives() {
    std::vector<Drive> drives;
    for (const auto& [letter, folder] : folders_) {
        Drive d;
        d.letter = letter;
        d.type = kDriveUnknown;
        d.mountPoint = folder;
        struct statvfs info {};
        d.ready = ::statvfs(folder.c_str(), &info) == 0;
        d.mounted = d.ready;  // a missing folder is the stand-in of a place with nothing mounted
        if (d.ready) d.volumeName = folder.string();
        drives.push_back(std::move(d));
    }
    return drives;
}

}  // namespace quorin
