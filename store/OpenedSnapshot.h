#pragma once
// A SnapShot opened once for a comparison: what it is known by (display name, file, moment, format
// version, drive, the record of its scan) and its rows, all through one read-only connection, so
// that no fact of the file is read twice. The drive's root is the mount point the caller knows; a
// SnapShot of format 2, which records its own root, gives that one instead.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "store/SnapshotOrder.h"
#include "store/SnapshotReader.h"
#include "store/SnapshotRecord.h"

namespace quorin {

class OpenedSnapshot {
public:
    // Opens read-only and reads the record of the scan; a file that is missing, empty, damaged, not
    // ours or of a format above `newest` is refused as SnapshotReader::Open refuses it. `driveRoot`
    // is where drive `letter` is mounted on this machine, "" when not known.
    static Result<OpenedSnapshot> Open(std::filesystem::path path, std::string displayName, char letter,
                                       std::string driveRoot = {}, int newest = kNewestReadableFormat);
    // A SnapShot file from anywhere, such as one copied from another machine, known by `path` as
    // given and of the drive it records (`fallbackLetter` when it records none).
    static Result<OpenedSnapshot> OpenFile(std::filesystem::path path, char fallbackLetter = 'C',
                                           int newest = kNewestReadableFormat);

    const std::string& DisplayName() const { return name_; }
    const std::filesystem::path& Path() const { return path_; }
    // Its Made.Utc where it has one, else the date-time of its name (store/SnapshotOrder.h).
    const SnapshotMoment& Moment() const { return moment_; }
    int FormatVersion() const { return reader_->FormatVersion(); }
    char DriveLetter() const { return letter_; }
    const std::string& DriveRoot() const { return root_; }
    // Tables Made, Unread and Excluded (empty for version 0).
    const std::optional<MadeRecord>& Made() const { return reader_->Made(); }
    // Made.Utc; none for version 0 or a NULL moment.
    const std::optional<std::int64_t>& MadeUtc() const { return reader_->MadeUtc(); }
    const std::vector<UnreadFolder>& Unread() const { return reader_->Unread(); }
    const std::vector<std::string>& Excluded() const { return reader_->Excluded(); }

    // Refuses (Damaged) a SnapShot whose folders are on another drive than its own letter.
    Status CheckDrive() { return reader_->CheckDrive(letter_); }
    // Its rows in the order the comparison walks them, and the check of its digest.
    SnapshotReader& Rows() { return *reader_; }

private:
    OpenedSnapshot(std::unique_ptr<SnapshotReader> reader, std::filesystem::path path, std::string name, char letter,
                   std::string root);

    std::unique_ptr<SnapshotReader> reader_;
    std::filesystem::path path_;
    std::string name_;
    char letter_;
    std::string root_;
    SnapshotMoment moment_;
};

}  // namespace quorin
