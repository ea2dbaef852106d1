/*
 * Describes a path itself rather than what it points to, using lstat: its type as one of four
 * kinds, size, modification time to the nanosecond, owner, group and mode, and for a link the
 * target text. Gives nothing when lstat fails.
 */
#include "platform/FileFacts.h"

#include <algorithm>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace quorin {

std::optional<FileFacts> ReadFileFacts(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    FileFacts facts;
    if (S_ISLNK(info.st_mode))
        facts.kind = FileKind::Link;
    else if (S_ISDIR(info.st_mode))
        facts.kind = FileKind::Folder;
    else if (S_ISREG(info.st_mode))
        facts.kind = FileKind::File;
    else
        facts.kind = FileKind::Special;
    facts.size = static_cast<std::uint64_t>(info.st_size);
    facts.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    facts.modifiedNanoseconds = static_cast<std::uint32_t>(info.st_mtim.tv_nsec);
    facts.uid = info.st_uid;
    facts.gid = info.st_gid;
    facts.mode = info.st_mode;
    if (facts.kind == FileKind::Link) {
        // The size a link reports is its target's length, but some file systems report 0, and a
        // link may be replaced meanwhile.
        std::string target(std::max<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, 4096), '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        // A result that fills the whole buffer may be cut short, so the target is left unset, as
        // it is when readlink fails.
        if (length >= 0 && static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            facts.target = std::move(target);
        }
    }
    return facts;
}

}  // namespace quorin
