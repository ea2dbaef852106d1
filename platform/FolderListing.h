#pragma once
// Lists a drive's folders for the walker: plain entries (name bytes, folder or not, size, time),
// no policy. Subfolders are opened from the folder object that listed them, never by a full path,
// so depth and path length have no limit of their own.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/Result.h"

namespace quorin {

struct FolderEntry {
    std::string_view name;  // raw bytes; valid until the next call on the folder that gave it
    bool isFolder = false;
    std::uint64_t size = 0;     // files only
    std::int64_t modified = 0;  // files only: last write, seconds since 1970 UTC, fractions cut off
};

class Folder {
public:
    virtual ~Folder() = default;
    // The next entry in listing order, "." and ".." left out; false at the end. An entry that
    // vanished meanwhile is passed over; a listing that fails ends as if complete.
    virtual bool Next(FolderEntry& entry) = 0;
    // Opens a subfolder this listing gave. A null folder means "pass it over": it can't be read,
    // vanished, or lies on another file system. A failure means it can't be walked without losing
    // files (such as running out of descriptors), and the walk must not claim to be complete.
    virtual Result<std::unique_ptr<Folder>> OpenSub(std::string_view name) = 0;
};

class FolderListing {
public:
    virtual ~FolderListing() = default;
    // Opens the root of a walk; the walk stays on the file system of this folder.
    virtual Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path& root) = 0;
};

}  // namespace quorin
