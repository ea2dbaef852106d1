#pragma once
// What the main window shows, as plain data. The widgets only show it: a drive row, a tab and a
// SnapShot row stand for the entry at their own position, so no command reads a caption back. A
// caption shows bytes as visible escapes; the store needs the bytes themselves.
#include <string_view>
#include <vector>

#include "platform/DriveInfo.h"
#include "store/SnapshotStore.h"

namespace quorin {

struct MainModel {
    // As the drive service gave them: row i of the drive list and tab i are drives[i].
    std::vector<Drive> drives;
    // The drive whose SnapShots are listed (0 for none) and those SnapShots: row i is snapshots[i].
    char listedLetter = 0;
    std::vector<SnapshotEntry> snapshots;

    const Drive* DriveAt(int index) const {
        return index >= 0 && std::size_t(index) < drives.size() ? &drives[std::size_t(index)] : nullptr;
    }
    int DriveIndex(char letter) const {
        for (std::size_t i = 0; i < drives.size(); ++i)
            if (drives[i].letter == letter) return int(i);
        return -1;
    }
    const SnapshotEntry* SnapshotAt(int index) const {
        return index >= 0 && std::size_t(index) < snapshots.size() ? &snapshots[std::size_t(index)] : nullptr;
    }
    int SnapshotIndex(std::string_view displayName) const {
        for (std::size_t i = 0; i < snapshots.size(); ++i)
            if (snapshots[i].displayName == displayName) return int(i);
        return -1;
    }
};

}  // namespace quorin
