#pragma once
// Lists a drive's folders for the walker: plain entries (name bytes, folder or not, size, times,
// mode, owner, inode, links and a link's target), no policy. Subfolders are opened from the
// folder object that listed them, never by a full path, so depth and path length have no limit
// of their own.
//
// A folder is listed in parts: a part's names are read at one go, and its entries are looked up
// (size, time, owner) apart from that, so several threads can share the look-ups of one large
// folder. Each folder's parts are read by one thread at a time; the look-ups of a part may run on
// several threads at once; once the listing has ended and its parts are looked up, its subfolders
// may be opened from several threads at once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace quorin {

// Everything but the name and isFolder is given for files only (anything not listed as a folder).
struct FolderEntry {
    std::string_view name;  // raw bytes
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0, ctimeNs = 0;     // last write and last status change, ns since 1970 UTC
    std::uint32_t mode = 0, uid = 0, gid = 0;  // st_mode and the owner's ids
    std::uint64_t ino = 0, links = 0;
    // A symbolic link's target bytes; empty when it could not be read (no link has an empty
    // target). Lives as long as the name.
    std::string_view target;
};

class Folder;

// A regular file opened for its content, read from the start in large sequential reads.
class FileContent {
public:
    virtual ~FileContent() = default;
    // Up to `size` bytes into `buffer`; 0 at the end. A failure carries the system's reason.
    virtual Result<std::size_t> Read(char* buffer, std::size_t size) = 0;
};

// What opening a subfolder gave: the folder, or why it is not walked.
struct OpenedFolder {
    std::unique_ptr<Folder> folder;
    // Without a folder: the system's reason it could not be listed (permission, I/O error, vanished).
    // Empty when it is passed over by design: another mount, or no longer a folder.
    std::string unread = {};
    // Passed over as the mount point of another drive: the folder itself is on this one.
    bool otherMount = false;
};

// Some entries of a listing, in listing order, "." and ".." left out.
class ListingPart {
public:
    virtual ~ListingPart() = default;
    virtual std::size_t Count() const = 0;
    // How many look-ups the part needs (entries listed as folders need none).
    virtual std::size_t LookUps() const = 0;
    // Does look-ups [from, to), in the order the disk serves best. Ranges that don't overlap may
    // be looked up on several threads at once.
    virtual void LookUp(std::size_t from, std::size_t to) = 0;
    // Entry i once every look-up is done; false when it vanished meanwhile or its look-up failed.
    // Its name lives as long as the part.
    virtual bool Entry(std::size_t i, FolderEntry& entry) const = 0;
    // Once Entry gave false: the system's reason the look-up failed (permission, I/O error ...),
    // empty when the entry vanished. Such an entry is no deletion: its folder was not read whole.
    virtual std::string LookUpFailure(std::size_t i) const = 0;
    // Memory the part holds, for the walk's bound on what is read ahead.
    virtual std::size_t Bytes() const = 0;
};

class Folder {
public:
    virtual ~Folder() = default;
    // The next part of the listing, not yet looked up; null at the end, or when the listing broke
    // off (then BrokenOff tells why). Parts stay valid while their folder lives.
    virtual std::unique_ptr<ListingPart> NextPart() = 0;
    // Once NextPart gave null: empty after a whole listing, else the system's reason it broke off.
    virtual const std::string& BrokenOff() const = 0;
    // Opens a subfolder this listing gave. A failure means it can't be walked without losing
    // files (such as running out of descriptors), and the walk must not claim to be complete.
    virtual Result<OpenedFolder> OpenSub(std::string_view name) = 0;
    // Opens a file this listing gave, to read its content: never through a link, and only while
    // it is still a regular file (a FIFO, device or socket is refused, never waited on). May be
    // called from several threads at once, beside the listing's own calls. A failure carries the
    // system's reason.
    virtual Result<std::unique_ptr<FileContent>> OpenContent(std::string_view name) {
        (void)name;
        return Status::Fail(StatusCode::Failed, "Reading content is not supported here");
    }
};

class FolderListing {
public:
    virtual ~FolderListing() = default;
    // Opens the root of a walk; the walk stays on the mount of this folder.
    virtual Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path& root) = 0;
    // How many times the calling thread has waited in the system so far, for the disk mostly.
    // While listing and opening folders keeps threads waiting, the walk reads with more of them.
    virtual std::uint64_t WaitsOfThisThread() const { return 0; }
};

}  // namespace quorin
