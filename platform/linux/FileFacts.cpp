#include "platform/FileFacts.h"

#include <sys/stat.h>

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
    return facts;
}

}  // namespace quorin
