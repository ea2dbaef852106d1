#pragma once
// Writes one SnapShot database at an exact path (its ".tmp" name): the schema and its index, then
// the file rows with their details and the folders' real paths, then the record of the scan
// (format version 1, store/SnapshotRecord.h), one commit and a flush to disk. The inserts run on a
// thread of their own behind a short queue of row batches, so the caller's walk of the disk and
// the database work overlap. Rows given in ascending Put (NOCASE) are cheapest: the index then
// only grows at its end. Until Finish succeeds the file is unfinished and the caller deletes it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/LocaleSeparators.h"
#include "platform/Result.h"
#include "store/SnapshotRecord.h"

namespace quorin {

class SnapshotWriter {
public:
    // Creates the database in the empty file the caller claimed (SnapshotStore::ReserveStem).
    static Result<std::unique_ptr<SnapshotWriter>> Create(const std::filesystem::path& path,
                                                          DateTimeSeparators separators);
    ~SnapshotWriter();  // without Finish: abandons the rows, closes the file
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // Adds one row: Put and FileName as given, FileSize and FileLastModified in their text forms
    // (store/SnapshotTexts.h). The texts are copied. False once the database has failed; Finish
    // then tells why, and nothing more is written.
    bool Add(std::string_view put, std::string_view fileName, std::uint64_t size, std::int64_t modifiedUtc,
             const FileDetail& detail);
    // One folder the walk entered: its Put and its real path bytes under the drive's mount point
    // ("" for the root). Table Folder.
    bool AddFolder(std::string_view put, std::string_view real);
    // A folder the walk could not list, with the system's reason. Table Unread.
    bool AddUnread(std::string_view put, std::string_view reason);
    // A do-not-scan entry in force, or one of the program's own folders. Table Excluded.
    bool AddExcluded(std::string_view put);
    // Writes table Made (the totals and the digest are the writer's own count of what it was
    // given; `made` brings the moment, zone and version), commits, closes and flushes the file.
    Status Finish(const MadeRecord& made);

    class Impl;

private:
    explicit SnapshotWriter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorin
