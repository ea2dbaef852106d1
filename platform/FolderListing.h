#pragma once
// Lists a drive's folders for the walker: plain entries (name bytes, folder or not, size, time,
// mode and owner), no policy. Subfolders are opened from the folder object that listed them, never
// by a full path, so depth and path length have no limit of their own.
//
// Several threads may read one walk's folders: each folder is listed by one thread at a time, and
// once its listing has ended its subfolders may be opened from several threads at once.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace quorin {

struct FolderEntry {
    std::string_view name;  // raw bytes; valid until the next call on the folder that gave it
    bool isFolder = false;
    std::uint64_t size = 0;                    // files only
    std::int64_t modified = 0;                 // files only: last write, seconds since 1970 UTC, fractions cut off
    std::uint32_t mode = 0, uid = 0, gid = 0;  // files only: st_mode and the owner's ids
};

class Folder;

// What opening a subfolder gave: the folder, or why it is not walked.
struct OpenedFolder {
    std::unique_ptr<Folder> folder;
    // Without a folder: the system's reason it could not be listed (permission, I/O error, vanished).
    // Empty when it is passed over by design: another mount, or no longer a folder.
    std::string unread = {};
};

class Folder {
public:
    virtual ~Folder() = default;
    // The next entry in listing order, "." and ".." left out; false at the end, or when the
    // listing broke off (then BrokenOff tells why). An entry that vanished meanwhile is passed over.
    virtual bool Next(FolderEntry& entry) = 0;
    // Once Next gave false: empty after a whole listing, else the system's reason it broke off.
    virtual const std::string& BrokenOff() const = 0;
    // Opens a subfolder this listing gave. A failure means it can't be walked without losing
    // files (such as running out of descriptors), and the walk must not claim to be complete.
    virtual Result<OpenedFolder> OpenSub(std::string_view name) = 0;
};

class FolderListing {
public:
    virtual ~FolderListing() = default;
    // Opens the root of a walk; the walk stays on the mount of this folder.
    virtual Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path& root) = 0;
};

}  // namespace quorin
