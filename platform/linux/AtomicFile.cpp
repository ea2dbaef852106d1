/*
 * Writes files durably on Linux: it creates a file only if it is absent, renames without
 * replacing, flushes files and folders, and replaces a file's whole content at once.
 * WriteFileAtomically writes into a fresh temporary file beside the target, flushes it, renames it
 * over the target and flushes the folder, so a reader sees the old content or the new, never part
 * of either. Every failure returns a Status built from errno.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include "platform/linux/UniqueFd.h"

namespace quorin {

namespace {

std::string describe(const std::string& what, const std::filesystem::path& path) {
    // errno is read when the message is built, so callers must call this before anything else can
    // change it.
    return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

Status SyncFolder(const std::filesystem::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return Status::Fail(CodeOfErrno(errno), describe("Can't open folder", folder));
    // Flushing the folder makes a file created, renamed or removed in it survive a crash.
    if (::fsync(fd.get()) != 0) return Status::Fail(CodeOfErrno(errno), describe("Can't flush folder", folder));
    return Status::Ok();
}

Status SyncFile(const std::filesystem::path& file) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return Status::Fail(CodeOfErrno(errno), describe("Can't open", file));
    if (::fsync(fd.get()) != 0) return Status::Fail(CodeOfErrno(errno), describe("Can't flush", file));
    return Status::Ok();
}

struct WriteBehind::Open {
    UniqueFd fd;
};

WriteBehind::WriteBehind(const std::filesystem::path& file)
    : open_(std::make_unique<Open>(Open{UniqueFd(::open(file.c_str(), O_RDONLY | O_CLOEXEC))})) {}

WriteBehind::~WriteBehind() = default;

void WriteBehind::Start() {
    // Starts writing the file's dirty pages without waiting for them; it does nothing when the
    // open in the constructor failed, and its result is ignored.
    if (open_->fd) (void)::sync_file_range(open_->fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

Result<bool> CreateNewFile(const std::filesystem::path& file) {
    // O_EXCL makes the check and the creation one step, so two callers can't both get true; the
    // file is left empty and closed.
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() >= 0) return true;
    if (errno == EEXIST) return false;
    const int error = errno;
    return Status::Fail(CodeOfErrno(error), describe("Can't create", file));
}

Status RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // RENAME_NOREPLACE fails with EEXIST rather than replacing an existing target.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Status::Ok();
    if (errno != EINVAL && errno != ENOSYS)
        return Status::Fail(CodeOfErrno(errno), describe("Can't rename " + from.string() + " to", to));
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing target just the same.
    if (::link(from.c_str(), to.c_str()) != 0)
        return Status::Fail(CodeOfErrno(errno), describe("Can't rename " + from.string() + " to", to));
    ::unlink(from.c_str());
    return Status::Ok();
}

namespace {

// A name no one can have prepared: O_EXCL refuses any file or link already there, so a link
// planted under a guessable name can't redirect the write to another file.
Result<std::pair<UniqueFd, std::filesystem::path>> createUniqueBeside(const std::filesystem::path& target) {
    std::random_device random;
    // Up to 100 names are tried, each with 8 random hex digits, such as
    // settings.conf.1a2b3c4d.new; each is created 0600 and without following a link.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x.new", static_cast<unsigned>(random()));
        std::filesystem::path temp = target;
        temp += suffix;
        UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd) return std::pair{std::move(fd), std::move(temp)};
        if (errno != EEXIST) {
            const int error = errno;
            return Status::Fail(CodeOfErrno(error), describe("Can't create", temp));
        }
    }
    // After 100 collisions, errno still holds EEXIST from the last attempt.
    return Status::Fail(CodeOfErrno(errno), describe("Can't create a temporary file beside", target));
}

Status writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // write may take fewer bytes than asked or be interrupted by a signal; the loop carries on
        // from where it stopped.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            return Status::Fail(CodeOfErrno(error), std::strerror(error));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return Status::Ok();
}

}  // namespace

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view content) {
    auto created = createUniqueBeside(target);
    if (!created) return created.status();
    auto& [fd, temp] = *created;
    // errno is taken before unlink, which could change it.
    const auto fail = [&temp = temp](const std::string& what) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Status::Fail(CodeOfErrno(error), what + ": " + std::strerror(error));
    };
    // A file that is replaced keeps its permissions; a new one is the owner's alone.
    struct stat old {};
    // lstat does not follow a link, so when the target is a symlink the temporary file keeps 0600
    // and the rename replaces the link itself.
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd.get(), old.st_mode & 07777) != 0)
        return fail("Can't set the permissions of " + temp.string());
    if (Status written = writeAll(fd.get(), content); !written) {
        ::unlink(temp.c_str());
        return Status::Fail(written.code(), "Can't write " + temp.string() + ": " + written.message());
    }
    // fsync puts the content on disk before the rename makes it visible. release hands the
    // descriptor to close so UniqueFd won't close it again, and a close error is reported too.
    if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) return fail("Can't write " + temp.string());
    // rename replaces the target in one step, since both names are in the same folder.
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("Can't replace " + target.string());
    // Flushing the folder makes the rename itself durable; a bare file name has an empty parent,
    // so "." stands for it.
    return SyncFolder(target.parent_path().empty() ? "." : target.parent_path());
}

}  // namespace quorin
