/*
 * Takes a drive's lock file from the store, either exclusively or shared. A Busy result from
 * FileLock is reworded to name the drive letter, and every other result is passed on unchanged.
 */
#include "store/DriveLock.h"

#include <string>

namespace quorin {

namespace {

Status busy(char letter) {
    return Status::Fail(StatusCode::Busy,
                        "Drive " + std::string(1, letter) + ": is busy in another Quorin window or command");
}

}  // namespace

Result<FileLock> LockDrive(const SnapshotStore& store, char letter, const std::function<void()>& whileWaiting,
                           std::chrono::milliseconds wait) {
    // The folder must exist before the lock file inside it can be taken.
    if (Status made = store.EnsureDriveFolder(letter); !made) return made;
    auto lock = FileLock::Acquire(store.LockPath(letter), wait, whileWaiting);
    if (!lock && lock.code() == StatusCode::Busy) return busy(letter);
    return lock;
}

Result<std::optional<FileLock>> ShareDrive(const SnapshotStore& store, char letter,
                                           const std::function<void()>& whileWaiting, std::chrono::milliseconds wait) {
    // A failed check returns before any lock is tried.
    if (Status trusted = store.CheckDriveFolder(letter); !trusted) return trusted;
    auto lock = FileLock::AcquireShared(store.LockPath(letter), wait, whileWaiting);
    if (!lock && lock.code() == StatusCode::Busy) return busy(letter);
    return lock;
}

}  // namespace quorin
