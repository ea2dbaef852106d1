#include "platform/linux/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace quorin {

namespace {

std::string describe(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

Status SyncFolder(const std::filesystem::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return Status::Fail(describe("Can't open folder", folder));
    if (::fsync(fd.get()) != 0) return Status::Fail(describe("Can't flush folder", folder));
    return Status::Ok();
}

Status SyncFile(const std::filesystem::path& file) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return Status::Fail(describe("Can't open", file));
    if (::fsync(fd.get()) != 0) return Status::Fail(describe("Can't flush", file));
    return Status::Ok();
}

WriteBehind::WriteBehind(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}

void WriteBehind::Start() {
    if (fd_) (void)::sync_file_range(fd_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

Result<bool> CreateNewFile(const std::filesystem::path& file) {
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() >= 0) return true;
    if (errno == EEXIST) return false;
    const int error = errno;
    return Status::Fail(CodeOfErrno(error), describe("Can't create", file));
}

Status RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Status::Ok();
    if (errno != EINVAL && errno != ENOSYS) return Status::Fail(describe("Can't rename " + from.string() + " to", to));
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing target just the same.
    if (::link(from.c_str(), to.c_str()) != 0)
        return Status::Fail(describe("Can't rename " + from.string() + " to", to));
    ::unlink(from.c_str());
    return Status::Ok();
}

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view content) {
    std::filesystem::path temp = target;
    temp += ".new";
    {
        UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.get() < 0) return Status::Fail(describe("Can't create", temp));
        const char* p = content.data();
        std::size_t left = content.size();
        while (left > 0) {
            const ssize_t n = ::write(fd.get(), p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                Status failure = Status::Fail(describe("Can't write", temp));
                ::unlink(temp.c_str());
                return failure;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) {
            Status failure = Status::Fail(describe("Can't write", temp));
            ::unlink(temp.c_str());
            return failure;
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        Status failure = Status::Fail(describe("Can't replace", target));
        ::unlink(temp.c_str());
        return failure;
    }
    return SyncFolder(target.parent_path().empty() ? "." : target.parent_path());
}

}  // namespace quorin
