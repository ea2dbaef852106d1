#pragma once
// Reads a complete SnapShot the way the comparison walks it: folder by folder in ascending order,
// each folder with its files in name order. Both orders are NOCASE, the order of NoCaseCompare,
// so a merge of two readers meets the rows in the order it expects.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "store/FactsPass.h"
#include "store/FolderFiles.h"
#include "store/RowDigest.h"
#include "store/SnapshotRecord.h"
#include "store/StoredForm2.h"

namespace quorin {

class SnapshotReader;
class RowCursor;  // a statement over the SnapShot, kept out of sight of the readers' users
class DetailRows;
class FolderRows;

// One pass over the rows in folder order. The folder in hand is read whole, then the scan stands
// on the first row of the next folder.
class FolderScan {
public:
    explicit FolderScan(SnapshotReader& reader);
    ~FolderScan();
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;

    bool AtEnd() const { return !row_; }
    // The folder in hand: its text (as its first row has it), its number of files in `total`, and
    // when that is at most `maxFiles`, its files sorted by name; a larger folder is only counted.
    // Every row read counts towards CheckDigest. A folder that sorts before the one read last, or
    // (version 1) a file without its Detail row, is Damaged.
    Status Read(std::string& folder, FolderFiles& files, std::size_t maxFiles, std::size_t& total);

private:
    friend class SnapshotReader;
    Status Start();
    Status Step();

    std::unique_ptr<RowCursor> rows_;
    std::unique_ptr<DetailRows> details_;  // version 1 read in table order: Detail alongside
    SnapshotReader& reader_;
    bool row_ = false;
};

// The files of one folder in name order, a chunk at a time, for a folder too large to hold whole:
// the statement sorts them itself, and its sorter spills to a temporary file instead of growing.
class FileChunks {
public:
    explicit FileChunks(SnapshotReader& reader);
    ~FileChunks();
    FileChunks(const FileChunks&) = delete;
    FileChunks& operator=(const FileChunks&) = delete;

    bool AtEnd() const { return !row_; }
    // The next files, at most `maxFiles`, in name order.
    Status Read(FolderFiles& chunk, std::size_t maxFiles);

private:
    friend class SnapshotReader;
    Status Start(std::string_view put);
    Status Step();

    std::unique_ptr<RowCursor> rows_;
    SnapshotReader& reader_;
    bool row_ = false;
};

class SnapshotReader {
public:
    // Opens read-only. A file that is missing, empty, damaged, not a SnapShot of ours or of a
    // format above `newest` is refused with a message that names `displayName` and the file.
    static Result<std::unique_ptr<SnapshotReader>> Open(const std::filesystem::path& path, std::string_view displayName,
                                                        int newest = kNewestReadableFormat);
    ~SnapshotReader();
    SnapshotReader(const SnapshotReader&) = delete;
    SnapshotReader& operator=(const SnapshotReader&) = delete;

    // Refuses (Damaged) a SnapShot whose first folder names another drive than `letter`: one copied
    // from another drive's folder would otherwise be compared as if it belonged.
    Status CheckDrive(char letter);
    // The letter of the drive it was taken of: Made.Drive, or that of its first folder for older
    // versions; none when it records no folder.
    Result<std::optional<char>> DriveLetter();
    // How many folders Folders() gives, counted on the index alone.
    Result<std::int64_t> FolderCount();
    // How many files the SnapShot records.
    Result<std::int64_t> FileCount();
    // Starts the pass over the folders, standing on the first one. Versions 0 and 1.
    Result<FolderScan*> Folders();
    // Version 2: starts the pass over the folders and their files with every fact.
    Result<FactsPass*> RealFacts();
    // Version 2, read as version 1 reads (store/StoredForm2.h): standing on the first row.
    Result<StoredForm2*> StoredForm();
    // Version 2: how many files the folder of this Id holds.
    Result<std::int64_t> FolderFileCount(std::int64_t folderId);
    // Starts one folder's files in name order; the folder text matches case-insensitively. Only
    // one such pass is open at a time.
    Result<FileChunks*> LargeFolder(std::string_view put);

    const std::string& what() const { return what_; }

    // 0 for a SnapShot without the extra tables, 1 with them, 2 for one that holds the real facts
    // (a version above Open's `newest` is refused).
    int FormatVersion() const { return version_; }
    // Table Made, Unread and Excluded as read by Open (empty for version 0; Unread is empty for
    // version 2, which has Unread2).
    const std::optional<MadeRecord>& Made() const { return made_; }
    // Made.Utc, or nothing for version 0 or a Made row without it.
    const std::optional<std::int64_t>& MadeUtc() const { return madeUtc_; }
    const std::vector<UnreadFolder>& Unread() const { return unread_; }
    const std::vector<std::string>& Excluded() const { return excluded_; }
    // Version 2: tables Unread, Fingerprinted and Unhashed as read by Open.
    const std::vector<UnreadFolder2>& Unread2() const { return unread2_; }
    const std::vector<std::string>& Fingerprinted() const { return fingerprinted_; }
    const std::vector<UnhashedFile>& Unhashed() const { return unhashed_; }
    // Version 2: the rows of Unhashed by their folder's Rel (a row of no folder is left out).
    Result<std::vector<UnhashedPlace>> UnhashedPlaces();
    // Version 2: every file that has a fingerprint (none for an older version).
    Result<std::vector<RecordedFingerprint>> Fingerprints();
    // The real path bytes of a folder under the drive's mount point (table Folder), or nothing.
    Result<std::optional<std::string>> RealFolder(std::string_view put);
    // After a whole pass of Folders() (version 2: RealFacts()): refuses (Damaged) a SnapShot whose
    // rows don't add up to the digest and the file count of table Made. Always Ok for version 0.
    Status CheckDigest();

private:
    friend class FolderScan;
    friend class FileChunks;
    struct Connection;
    SnapshotReader(std::unique_ptr<Connection> db, std::string what);

    Status readRecord();
    Status notStoredForm() const;
    Status checkDigest2();
    Status damaged(const std::string& why) const;

    std::unique_ptr<Connection> db_;
    std::string what_;  // "the SnapShot <name> (<file>)", for messages
    // One pass over the index: the number of folders, and whether the table holds its rows in the
    // index's order (rowids ascending along it), as a scan writes them.
    struct IndexFacts {
        std::int64_t folders = 0;
        bool tableInOrder = true;
    };
    Result<IndexFacts> Facts();
    std::optional<IndexFacts> facts_;
    std::optional<FolderScan> folders_;
    std::optional<FileChunks> largeFolder_;
    std::unique_ptr<RowCursor> realFolder_;
    std::unique_ptr<FolderRows> folderRows_;
    // What the pass of Folders() has read so far, for CheckDigest.
    RowDigest passDigest_;
    std::int64_t passRows_ = 0;
    bool passWhole_ = false;
    int version_ = 0;
    std::optional<MadeRecord> made_;
    std::optional<std::int64_t> madeUtc_;
    std::vector<UnreadFolder> unread_;
    std::vector<std::string> excluded_;
    std::vector<UnreadFolder2> unread2_;
    std::vector<std::string> fingerprinted_;
    std::vector<UnhashedFile> unhashed_;
    std::optional<FactsPass> facts2_;
    std::optional<StoredForm2> stored2_;
};

}  // namespace quorin
