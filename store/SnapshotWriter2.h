#pragma once
// Writes one SnapShot of format version 2 at an exact path (its ".tmp" name): the folders in walk
// order with their files and every fact of them, the folders not read or left out, then the record
// of the scan with the digest of every row, one commit and a flush to disk. As the writer of
// version 1 (store/SnapshotWriter.h) it inserts on a thread of its own behind a short queue of row
// batches. Until Finish succeeds the file is unfinished and the caller deletes it.
//
// A folder is given by its real path under the drive's root; its Id and its stored form are the
// writer's to make, so no SnapShot it writes can hold a Put that disagrees with its Rel. Anything
// its reader would refuse (folders out of walk order, a name that is empty or holds '/', a file of
// a folder not given) fails the writer instead.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/Result.h"
#include "store/SnapshotRecord.h"

namespace quorin {

class SnapshotWriter2 {
public:
    // Creates the database in the empty file the caller claimed (SnapshotStore::ReserveStem), for
    // drive `letter` (A-Z) mounted at `root`.
    static Result<std::unique_ptr<SnapshotWriter2>> Create(const std::filesystem::path& path, char letter,
                                                           std::string_view root);
    ~SnapshotWriter2();  // without Finish: abandons the rows, closes the file
    SnapshotWriter2(const SnapshotWriter2&) = delete;
    SnapshotWriter2& operator=(const SnapshotWriter2&) = delete;

    // A folder the walk entered, by its real path under the root ("" for the root itself). Folders
    // come in the walk's order (CompareRel ascending, store/RealPath.h); each gets the next Id, 1
    // for the first. Returns its Id, or 0 once the writer has failed (Finish then tells why).
    std::int64_t AddFolder(std::string_view rel);
    // A file of folder `folder` (an Id AddFolder gave). The bytes are copied. False once the
    // writer has failed.
    bool AddFile(std::int64_t folder, const FileFacts& file);
    // A folder the walk could not list, with the system's reason. Table Unread.
    bool AddUnread(std::string_view rel, std::string_view reason);
    // A do-not-scan entry in force, or one of the program's own folders. Table Excluded.
    bool AddExcluded(std::string_view put);
    // An entry of the Fingerprint list in force. Table Fingerprinted.
    bool AddFingerprinted(std::string_view put);
    // A file under that list whose content could not be read. Table Unhashed.
    bool AddUnhashed(std::int64_t folder, std::string_view name, std::string_view reason);
    // Writes table Made (totals and digest are the writer's own count; `made` brings the moment,
    // zone and version), commits, closes and flushes the file.
    Status Finish(const MadeRecord& made);

    class Impl;

private:
    explicit SnapshotWriter2(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorin
