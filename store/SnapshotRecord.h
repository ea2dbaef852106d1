#pragma once
// What a SnapShot records beyond its file rows (format version 1): the moment and totals of the
// scan, the folders it could not read, the do-not-scan entries in force, each file's real name,
// mode and owner, and each folder's real path. A SnapShot of version 0 has none of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// PRAGMA user_version of the SnapShots scans write.
inline constexpr int kSnapshotFormatVersion = 2;
// The format of Spisok with the extra tables beside it (store/SnapshotWriter.h).
inline constexpr int kSnapshotFormat1 = 1;
// The format whose tables hold the real facts themselves (store/SnapshotWriter2.h).
inline constexpr int kSnapshotFormat2 = 2;
// The newest format a reader accepts unless its caller asks for more; a higher one is refused as
// made by a newer version.
inline constexpr int kNewestReadableFormat = 2;

// The one row of table Made.
struct MadeRecord {
    std::int64_t utc = 0;  // the moment of the scan, seconds since 1970 UTC
    std::string zone;      // the time-zone name the date texts were written in, such as "Europe/Berlin"
    std::string version;   // the program's
    std::int64_t files = 0, folders = 0, bytes = 0;
    std::uint64_t digest = 0;
    std::string root = {};   // version 2: the drive's mount point, real bytes
    std::string drive = {};  // version 2: its letter, such as "C"
};

// One row of table Unread: a folder the walk could not list, with the system's reason.
struct UnreadFolder {
    std::string put;     // stored form, such as "C:\HOME\ANNA\"
    std::string reason;  // such as "Permission denied"
};

// One row of table Detail, as the walker hands it over and the reader gives it back.
struct FileDetail {
    std::string_view name;  // the name's real bytes
    std::uint32_t mode = 0, uid = 0, gid = 0;
};

// Version 2: one row of table File, every fact the walk found of a file. The views live as long as
// whoever handed the row over says.
struct FileFacts {
    std::string_view name;  // the name's real bytes
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0, ctimeNs = 0;  // nanoseconds since 1970 UTC
    std::uint32_t mode = 0, uid = 0, gid = 0;
    std::uint64_t ino = 0, links = 0;
    std::optional<std::string_view> target;  // a symbolic link's target
    std::optional<std::string_view> sha256;  // 32 bytes, for a file under the Fingerprint list
};

// Version 2: a folder the walk could not list, by stored form and by real path under the root.
struct UnreadFolder2 {
    std::string put, rel, reason;
};

// Version 2: a file under the Fingerprint list whose content could not be read.
struct UnhashedFile {
    std::int64_t folder = 0;  // Folder.Id
    std::string name, reason;
};

// A file's fingerprint with what shows whether it may have changed since, by its folder's real
// path under the root.
struct RecordedFingerprint {
    std::string rel, name, sha256;
    std::int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
    std::uint64_t ino = 0;
};

// The same file by its folder's real path under the root, as the comparison pairs files.
struct UnhashedPlace {
    std::string rel, name, reason;
};

}  // namespace quorin
