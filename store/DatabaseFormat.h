#pragma once
// The two database formats: a SnapShot (tables Spisok and Tech) and a comparison result (tables
// Spisok and SpisokDel). Each file is marked with its own application id, so a file that is not
// ours, or not of the expected kind, is refused on open instead of being read.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Result.h"
#include "platform/Sqlite.h"
#include "store/SnapshotRecord.h"

namespace quorin {

inline constexpr std::int32_t kSnapshotAppId = 0x51534E50;  // "QSNP"
inline constexpr std::int32_t kResultAppId = 0x51525354;    // "QRST"

// Put and FileName carry NOCASE, so every ORDER BY and = on them uses the one collation of the
// merge. SecondaryKey is required (NOT NULL) and not unique.
inline constexpr const char* kSnapshotSchema =
    "CREATE TABLE Spisok (Num INTEGER PRIMARY KEY, Put TEXT NOT NULL COLLATE NOCASE,"
    " FileName TEXT COLLATE NOCASE, FileSize TEXT, FileLastModified TEXT);"
    "CREATE TABLE Tech (Fineshed INTEGER);";
inline constexpr const char* kSnapshotIndex = "CREATE INDEX SecondaryKey ON Spisok (Put);";

// What a SnapShot of format version 1 records beyond Spisok and Tech (store/SnapshotRecord.h).
// A reader that knows only Spisok and Tech never looks at them. Detail.Num is the Spisok row's Num.
inline constexpr const char* kSnapshotRecordSchema =
    "CREATE TABLE Made (Utc INTEGER, Zone TEXT, Version TEXT, Files INTEGER, Folders INTEGER, Bytes INTEGER,"
    " Digest INTEGER);"
    "CREATE TABLE Unread (Put TEXT COLLATE NOCASE, Reason TEXT);"
    "CREATE TABLE Excluded (Put TEXT);"
    "CREATE TABLE Detail (Num INTEGER PRIMARY KEY, Name BLOB, Mode INTEGER, Uid INTEGER, Gid INTEGER);"
    "CREATE TABLE Folder (Put TEXT PRIMARY KEY COLLATE NOCASE, Real BLOB);";
// The tables of kSnapshotRecordSchema, which a SnapShot of version 1 must all have.
inline constexpr const char* kSnapshotRecordTables[] = {"Made", "Unread", "Excluded", "Detail", "Folder"};

// FileSize (bytes) lets the report sum up what was added and removed without the SnapShots; Real
// (the file's real path bytes, NULL when the SnapShot has none) lets it open the very file.
inline constexpr const char* kResultSchema =
    "CREATE TABLE Spisok (Num INTEGER PRIMARY KEY, Put TEXT NOT NULL COLLATE NOCASE, FileName TEXT COLLATE NOCASE,"
    " FileSize INTEGER NOT NULL DEFAULT 0, Real BLOB);"
    "CREATE INDEX SecondaryKey ON Spisok (Put);"
    "CREATE TABLE SpisokDel (Num INTEGER PRIMARY KEY, Put TEXT NOT NULL COLLATE NOCASE, FileName TEXT COLLATE NOCASE,"
    " FileSize INTEGER NOT NULL DEFAULT 0, Real BLOB);"
    "CREATE INDEX SpisokDelSecondaryKey ON SpisokDel (Put);";

// Opens an existing database of ours read-only, or says in plain words why it can't:
// missing, empty, damaged, or not of the expected kind. `what` names the file for the user.
Result<sqlite::Database> OpenOurDatabase(const std::filesystem::path& path, std::int32_t appId,
                                         const std::string& what);

// The format version of an opened SnapShot: 0 (Spisok and Tech alone) or kSnapshotFormatVersion
// with every table of its record. A higher version is refused (NewerFormat, "made by a newer
// version of Quorin"); a version its tables don't bear out is Damaged. `what` names the file.
Result<int> ReadSnapshotFormat(sqlite::Database& db, const std::string& what);

}  // namespace quorin
