#pragma once
// One program at a time works in a drive's folder of the store: a scan, a comparison or a deletion
// takes this lock first, so two runs never name, fill or read the same files. A second program
// waits a few seconds for the first, then is told the drive is busy (the Busy code).
#include <chrono>
#include <functional>

#include "platform/Result.h"
#include "platform/linux/FileLock.h"
#include "store/SnapshotStore.h"

namespace quorin {

inline constexpr std::chrono::milliseconds kDriveLockWait{3000};

// Creates the drive folder when missing. `whileWaiting` runs between tries (a window yields there).
Result<FileLock> LockDrive(const SnapshotStore& store, char letter, const std::function<void()>& whileWaiting = {},
                           std::chrono::milliseconds wait = kDriveLockWait);

}  // namespace quorin
