#pragma once
// One program at a time changes a drive's folder of the store: a scan or a deletion takes this lock
// first, so two runs never name, fill or read the same files; comparisons, which only read, share
// it. A program that can't have the lock waits a few seconds, then is told the drive is busy (the
// Busy code).
#include <chrono>
#include <functional>
#include <optional>

#include "platform/FileLock.h"
#include "platform/Result.h"
#include "store/SnapshotStore.h"

namespace quorin {

inline constexpr std::chrono::milliseconds kDriveLockWait{3000};

// Creates the drive folder when missing. `whileWaiting` runs between tries (a window yields there).
Result<FileLock> LockDrive(const SnapshotStore& store, char letter, const std::function<void()>& whileWaiting = {},
                           std::chrono::milliseconds wait = kDriveLockWait);

// The lock shared by the runs that only read the drive's SnapShots. It needs no right to write:
// the folder is checked, never created, and where the lock file is missing and can't be made (a
// read-only medium, a folder the user may only read) the comparison goes on without it.
Result<std::optional<FileLock>> ShareDrive(const SnapshotStore& store, char letter,
                                           const std::function<void()>& whileWaiting = {},
                                           std::chrono::milliseconds wait = kDriveLockWait);

}  // namespace quorin
