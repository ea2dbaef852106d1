#include "store/DriveLock.h"

#include <string>

namespace quorin {

Result<FileLock> LockDrive(const SnapshotStore& store, char letter, const std::function<void()>& whileWaiting,
                           std::chrono::milliseconds wait) {
    if (Status made = store.EnsureDriveFolder(letter); !made) return made;
    auto lock = FileLock::Acquire(store.LockPath(letter), wait, whileWaiting);
    if (!lock && lock.code() == StatusCode::Busy)
        return Status::Fail(StatusCode::Busy,
                            "Drive " + std::string(1, letter) + ": is busy in another Quorin window or command");
    return lock;
}

}  // namespace quorin
