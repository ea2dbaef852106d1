#pragma once
// Whether the drive a walk reads is still where it was mounted: a drive unmounted or mounted
// elsewhere during the walk gives a SnapShot of an empty folder, which must never pass for it.
#include <chrono>
#include <optional>

#include "platform/DriveInfo.h"

namespace quorin {

// How often a walk asks, when the mount table changed at all: a few times a second, not at every
// folder.
inline constexpr std::chrono::milliseconds kMountLookEvery{100};

inline bool StillMounted(DriveInfo& drives, const Drive& drive) {
    const std::optional<Drive> now = drives.GetDrive(drive.path());
    return now && now->ready && now->mountPoint == drive.mountPoint;
}

}  // namespace quorin
