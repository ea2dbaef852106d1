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

// Format version 2: the real facts are the record, and Spisok and Detail are gone. Names, paths
// and link targets are BLOBs, which compare by memcmp whatever the collation; the stored forms
// (Put) keep NOCASE where version 1 had it. File's key is its folder and its name, so the rows of
// a folder lie together in name order and need no index of their own.
inline constexpr const char* kSnapshotSchema2 =
    "CREATE TABLE Tech (Fineshed INTEGER);"
    "CREATE TABLE Made (Utc INTEGER, Zone TEXT, Version TEXT, Files INTEGER, Folders INTEGER, Bytes INTEGER,"
    " Digest INTEGER, Root BLOB, Drive TEXT);"
    "CREATE TABLE Folder (Id INTEGER PRIMARY KEY, Rel BLOB, Put TEXT COLLATE NOCASE);"
    "CREATE TABLE File (Folder INTEGER, Name BLOB, Size INTEGER, MtimeNs INTEGER, CtimeNs INTEGER, Mode INTEGER,"
    " Uid INTEGER, Gid INTEGER, Ino INTEGER, Links INTEGER, Target BLOB, Sha256 BLOB,"
    " PRIMARY KEY (Folder, Name)) WITHOUT ROWID;"
    "CREATE TABLE Unread (Put TEXT COLLATE NOCASE, Rel BLOB, Reason TEXT);"
    "CREATE TABLE Excluded (Put TEXT);"
    "CREATE TABLE Fingerprinted (Put TEXT);"
    "CREATE TABLE Unhashed (Folder INTEGER, Name BLOB, Reason TEXT);";
// The tables a SnapShot of version 2 must all have (with Tech, which no reader checks).
inline constexpr const char* kSnapshotTables2[] = {"Made",     "Folder",        "File",    "Unread",
                                                   "Excluded", "Fingerprinted", "Unhashed"};
// The tables of versions 0 and 1 that version 2 must not have.
inline constexpr const char* kSnapshotTablesGone2[] = {"Spisok", "Detail"};

// FileSize (bytes) lets the report sum up what was added and removed without the SnapShots; Real
// (the file's real path bytes, NULL when the SnapShot has none) lets it open the very file. Ino,
// MtimeNs, Links and Sha256 are the identity a SnapShot of version 2 records (NULL for a row without
// one); they pair a deleted file with a new one, and the pairs move to Moved, in the order of the
// old path. RealPut, the real folder of Real (through its last "/"), tells twin folders apart:
// "Docs" and "docs" share one Put.
inline constexpr const char* kResultSchema =
    "CREATE TABLE Spisok (Num INTEGER PRIMARY KEY, Put TEXT NOT NULL COLLATE NOCASE, FileName TEXT COLLATE NOCASE,"
    " FileSize INTEGER NOT NULL DEFAULT 0, Real BLOB, Ino INTEGER, MtimeNs INTEGER, Links INTEGER, Sha256 BLOB,"
    " RealPut BLOB, Package TEXT, Explained INTEGER, Why TEXT);"
    "CREATE INDEX SecondaryKey ON Spisok (Put, RealPut);"
    "CREATE TABLE SpisokDel (Num INTEGER PRIMARY KEY, Put TEXT NOT NULL COLLATE NOCASE, FileName TEXT COLLATE NOCASE,"
    " FileSize INTEGER NOT NULL DEFAULT 0, Real BLOB, Ino INTEGER, MtimeNs INTEGER, Links INTEGER, Sha256 BLOB,"
    " RealPut BLOB, Package TEXT, Explained INTEGER, Why TEXT);"
    "CREATE INDEX SpisokDelSecondaryKey ON SpisokDel (Put, RealPut);"
    "CREATE TABLE Moved (Num INTEGER PRIMARY KEY, OldPut TEXT NOT NULL COLLATE NOCASE, OldName TEXT COLLATE NOCASE,"
    " OldReal BLOB, NewPut TEXT NOT NULL COLLATE NOCASE, NewName TEXT COLLATE NOCASE, NewReal BLOB,"
    " FileSize INTEGER NOT NULL DEFAULT 0, Package TEXT, Explained INTEGER, Why TEXT);";

// Opens an existing database of ours read-only, or says in plain words why it can't:
// missing, empty, damaged, or not of the expected kind. `what` names the file for the user.
Result<sqlite::Database> OpenOurDatabase(const std::filesystem::path& path, std::int32_t appId,
                                         const std::string& what);

// The format version of an opened SnapShot: 0 (Spisok and Tech alone), 1 with every table of its
// record, or 2 with every table of its own. A version above `newest` is refused (NewerFormat,
// "made by a newer version of Quorin"); a version its tables don't bear out is Damaged. `what`
// names the file.
Result<int> ReadSnapshotFormat(sqlite::Database& db, const std::string& what, int newest = kNewestReadableFormat);

}  // namespace quorin
