#pragma once
// What a SnapShot records beyond its file rows (format version 1): the moment and totals of the
// scan, the folders it could not read, the do-not-scan entries in force, each file's real name,
// mode and owner, and each folder's real path. A SnapShot of version 0 has none of it.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorin {

// PRAGMA user_version of a SnapShot with the extra tables; a higher one is refused.
inline constexpr int kSnapshotFormatVersion = 1;

// The one row of table Made.
struct MadeRecord {
    std::int64_t utc = 0;  // the moment of the scan, seconds since 1970 UTC
    std::string zone;      // the time-zone name the date texts were written in, such as "Europe/Berlin"
    std::string version;   // the program's
    std::int64_t files = 0, folders = 0, bytes = 0;
    std::uint64_t digest = 0;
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

}  // namespace quorin
