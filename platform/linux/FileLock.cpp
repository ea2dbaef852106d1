/*
 * Advisory whole-file locks taken with flock on a lock file, each held by a FileLock that owns the
 * descriptor in Held. Destroying the FileLock closes the descriptor and so releases the lock.
 * Exclusive locks are tried without blocking every 50 ms until a deadline, or waited for without
 * limit; shared locks are opened read-only where possible and may be skipped on a location that
 * can't be written. An exclusive lock can be turned shared in place, and a file can be probed for
 * being locked without keeping a lock.
 */
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/linux/UniqueFd.h"

namespace quorin {

namespace {

// The pause between attempts while another program holds the lock.
constexpr std::chrono::milliseconds kRetryPause{50};

Result<UniqueFd> OpenLockFile(const std::filesystem::path& file) {
    // O_NOFOLLOW makes the open fail when a link sits at the lock path; O_CREAT makes the file on
    // first use.
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd) {
        const int error = errno;
        return Status::Fail(CodeOfErrno(error), "Can't open " + file.string() + ": " + std::strerror(error));
    }
    return fd;
}

// True when taken, false when another holds it; a failure for any other refusal.
Result<bool> TryLock(const UniqueFd& fd, const std::filesystem::path& file, int kind = LOCK_EX) {
    // LOCK_NB keeps each attempt from blocking; an interrupted attempt is retried at once.
    while (::flock(fd.get(), kind | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // EWOULDBLOCK means another open file holds a conflicting lock.
        if (errno == EWOULDBLOCK) return false;
        const int error = errno;
        return Status::Fail(CodeOfErrno(error), "Can't lock " + file.string() + ": " + std::strerror(error));
    }
    return true;
}

// Tries until `wait` has passed; a lock still held by another after it is a Busy failure.
Result<UniqueFd> WaitForLock(UniqueFd fd, const std::filesystem::path& file, int kind, std::chrono::milliseconds wait,
                             const std::function<void()>& whileWaiting) {
    // steady_clock, so a change to the wall clock neither stretches nor cuts the wait.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        auto taken = TryLock(fd, file, kind);
        if (!taken) return taken.status();
        if (*taken) return fd;
        // Checked after an attempt, so a zero wait still makes exactly one try.
        if (std::chrono::steady_clock::now() >= deadline)
            return Status::Fail(StatusCode::Busy, file.string() + " is locked by another program");
        // Runs before each pause, not before the first attempt, so a lock taken at once never
        // calls it.
        if (whileWaiting) whileWaiting();
        std::this_thread::sleep_for(kRetryPause);
    }
}

}  // namespace

struct FileLock::Held {
    UniqueFd fd;  // closing it releases the flock
};

FileLock::FileLock(std::unique_ptr<Held> held) : held_(std::move(held)) {}
FileLock::~FileLock() = default;
FileLock::FileLock(FileLock&&) noexcept = default;
FileLock& FileLock::operator=(FileLock&&) noexcept = default;

Result<FileLock> FileLock::Acquire(const std::filesystem::path& file, std::chrono::milliseconds wait,
                                   const std::function<void()>& whileWaiting) {
    auto fd = OpenLockFile(file);
    if (!fd) return fd.status();
    auto locked = WaitForLock(std::move(*fd), file, LOCK_EX, wait, whileWaiting);
    if (!locked) return locked.status();
    return FileLock(std::make_unique<Held>(Held{std::move(*locked)}));
}

Result<FileLock> FileLock::AcquireWaiting(const std::filesystem::path& file) {
    auto fd = OpenLockFile(file);
    if (!fd) return fd.status();
    // Without LOCK_NB this blocks until the lock is free, however long that takes.
    while (::flock(fd->get(), LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        return Status::Fail(CodeOfErrno(error), "Can't lock " + file.string() + ": " + std::strerror(error));
    }
    return FileLock(std::make_unique<Held>(Held{std::move(*fd)}));
}

Result<std::optional<FileLock>> FileLock::AcquireShared(const std::filesystem::path& file,
                                                        std::chrono::milliseconds wait,
                                                        const std::function<void()>& whileWaiting) {
    // Opened read-only first so an existing file this process can't write can still be
    // share-locked.
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd && errno == ENOENT) {
        // Only a missing file is created, and that needs write access to its folder.
        fd = UniqueFd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
        // Where the file can't be created, the result is an empty optional rather than a failure,
        // and the caller goes on without a lock.
        if (!fd && (errno == EROFS || errno == EACCES || errno == EPERM)) return std::optional<FileLock>();
    }
    if (!fd) {
        const int error = errno;
        return Status::Fail(CodeOfErrno(error), "Can't open " + file.string() + ": " + std::strerror(error));
    }
    auto locked = WaitForLock(std::move(fd), file, LOCK_SH, wait, whileWaiting);
    if (!locked) return locked.status();
    return std::optional<FileLock>(FileLock(std::make_unique<Held>(Held{std::move(*locked)})));
}

Status FileLock::Downgrade() {
    // A moved-from FileLock has no Held; flock on -1 then fails and the failure is returned.
    while (::flock(held_ ? held_->fd.get() : -1, LOCK_SH) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        return Status::Fail(CodeOfErrno(error), std::string("Can't share a lock: ") + std::strerror(error));
    }
    return Status::Ok();
}

Result<FileLock> FileLock::TryAcquire(const std::filesystem::path& file) {
    return Acquire(file, std::chrono::milliseconds(0));
}

Result<FileLock> FileLock::Share(const std::filesystem::path& file) {
    // Unlike AcquireShared, a missing file is a failure here, and only one attempt is made.
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) {
        const int error = errno;
        return Status::Fail(CodeOfErrno(error), "Can't open " + file.string() + ": " + std::strerror(error));
    }
    auto taken = TryLock(fd, file, LOCK_SH);
    if (!taken) return taken.status();
    if (!*taken) return Status::Fail(StatusCode::Busy, file.string() + " is locked by another program");
    return FileLock(std::make_unique<Held>(Held{std::move(fd)}));
}

Result<bool> FileLock::InUse(const std::filesystem::path& file) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) {
        const int error = errno;
        // A lock file that doesn't exist can't be held.
        if (error == ENOENT) return false;
        return Status::Fail(CodeOfErrno(error), "Can't open " + file.string() + ": " + std::strerror(error));
    }
    // An exclusive attempt conflicts with shared locks too, so any holder through another open
    // file, this process's own included, makes it report in use.
    auto taken = TryLock(fd, file);
    if (!taken) return taken.status();
    return !*taken;  // closing the descriptor lets go at once
}

}  // namespace quorin
