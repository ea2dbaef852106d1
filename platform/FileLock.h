#pragma once
// An advisory lock on a small file, held while the object lives. The lock belongs to the open
// file, not to the process, so two windows of one process exclude each other just as two
// processes do, and a killed program's lock goes with its open files.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Result.h"

namespace quorin {

class FileLock {
public:
    // Takes the lock on `file` (created when missing), trying again until `wait` has passed;
    // `whileWaiting` runs between the tries (a window processes its events there). A lock still
    // held by another after the wait is a Busy failure.
    static Result<FileLock> Acquire(const std::filesystem::path& file, std::chrono::milliseconds wait,
                                    const std::function<void()>& whileWaiting = {});
    // Takes the lock, waiting for as long as another holds it: for a lock held only for a moment,
    // where the kernel's queue is fairer to a waiter than trying again now and then.
    static Result<FileLock> AcquireWaiting(const std::filesystem::path& file);
    // Takes the lock only when it is free at once.
    static Result<FileLock> TryAcquire(const std::filesystem::path& file);
    // A shared lock on an existing file, as a mark that the file is in use: any number of holders
    // at once, none while an exclusive lock is held.
    static Result<FileLock> Share(const std::filesystem::path& file);
    // A shared lock on `file` for a run that only reads: any number of holders at once, none while
    // an exclusive lock is held (waiting as Acquire does). The file is opened read-only, so a
    // medium that can't be written allows it; a missing file is made. Nothing (and no failure)
    // when the file is missing and this user can't make it (a medium or a folder that can't be
    // written): the reader goes on without the lock.
    static Result<std::optional<FileLock>> AcquireShared(const std::filesystem::path& file,
                                                         std::chrono::milliseconds wait,
                                                         const std::function<void()>& whileWaiting = {});
    // True when someone holds a lock of either kind on `file`; false too when there is no file.
    static Result<bool> InUse(const std::filesystem::path& file);

    // Turns a held exclusive lock into a shared one, waiting for no one.
    Status Downgrade();

    ~FileLock();
    FileLock(FileLock&&) noexcept;
    FileLock& operator=(FileLock&&) noexcept;

private:
    struct Held;  // the system's handle of the locked file: letting it go releases the lock
    explicit FileLock(std::unique_ptr<Held> held);
    std::unique_ptr<Held> held_;
};

}  // namespace quorin
