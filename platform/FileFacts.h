#pragma once
// What the Properties of a file or folder show, read from the entry itself: a link is a link, not
// what it points to.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quorin {

enum class FileKind { File, Folder, Link, Special };

struct FileFacts {
    FileKind kind = FileKind::File;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;  // since the Unix epoch, UTC
    std::uint32_t modifiedNanoseconds = 0;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    std::uint32_t mode = 0;  // permission bits as `ls -l` reads them (PermissionText.h)
    std::string target;      // a link's target as the link holds it, bytes unchanged
};

// nullopt when there is no such entry or it can't be read.
std::optional<FileFacts> ReadFileFacts(const std::filesystem::path& path);

}  // namespace quorin
