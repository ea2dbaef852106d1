#pragma once
// Where SnapShots, their comments and the comparison result lie: Data/<letter>/<stem>.mdb (complete),
// <stem>.tmp (being written), <stem>.cmt (comment), and drive.lock (see DriveLock.h); the
// comparison results in a results folder of their own, <results>/<letter>/tempcomp.tmp (the
// report window's) and tempcomp-<unique>.tmp (a command's), so SnapShots on a medium that can't
// be written can still be compared.
// Every folder is checked before it is used (platform/FolderTrust.h): a folder that another
// user could write is refused.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileLock.h"
#include "platform/Result.h"

namespace quorin {

// The longest comment kept, in bytes of UTF-8: longer ones are refused on writing and cut on reading.
inline constexpr std::size_t kMaxCommentBytes = 64 * 1024;

struct SnapshotEntry {
    std::string displayName;
    std::string comment;
    std::optional<std::int64_t> madeUtc = {};  // the moment in its table Made, when it has one
};

class SnapshotStore {
public:
    // The results go to `resultFolder` (the user's cache folder, AppFolder.h); without one, beside
    // the SnapShots.
    explicit SnapshotStore(std::filesystem::path dataFolder, std::filesystem::path resultFolder = {});

    const std::filesystem::path& dataFolder() const { return data_; }
    std::filesystem::path DriveFolder(char letter) const;
    // Creates Data and Data/<letter> when missing (open to no one else), then checks both.
    Status EnsureDriveFolder(char letter) const;
    // Checks that Data and Data/<letter> are folders only the user (or root) can write.
    Status CheckDriveFolder(char letter) const;
    // Creates the drive's results folder when missing (0700), then checks it the same way.
    Status EnsureResultFolder(char letter) const;

    std::filesystem::path SnapshotPath(char letter, std::string_view displayName) const;  // .mdb
    std::filesystem::path CommentPath(char letter, std::string_view displayName) const;   // .cmt
    std::filesystem::path ResultPath(char letter) const;                                  // tempcomp.tmp
    std::filesystem::path LockPath(char letter) const;                                    // drive.lock

    // The SnapShot list of a drive, oldest first, each with its comment; creates the drive folder.
    // A drive folder that can't be made, read or trusted is a failure.
    Result<std::vector<SnapshotEntry>> List(char letter) const;
    // Whether List would give any SnapShot, from the folder's file names alone: no database is
    // opened and no folder is created.
    bool HasSnapshots(char letter) const;
    // Deletes the .mdb, then the .cmt when there is one.
    Status Delete(char letter, std::string_view displayName) const;

    // The first line of the comment file, at most kMaxCommentBytes, or "" (no file, an empty one, or
    // anything but a regular file).
    std::string ReadComment(char letter, std::string_view displayName) const;
    // A non-empty comment is written as its text and a line end; an empty one deletes the file. One
    // longer than kMaxCommentBytes is refused (BadRequest) and the file is left as it was.
    Status WriteComment(char letter, std::string_view displayName, std::string_view comment) const;

    // Claims the stem of a new SnapShot taken at `moment` by creating its empty ".tmp" file, which no
    // other run can then take. Two scans of one drive in the same second must not overwrite a
    // SnapShot: the moment moves on by one second while its ".mdb" or ".tmp" name is taken.
    // The caller holds the drive's lock (DriveLock.h).
    Result<std::string> ReserveStem(char letter, std::time_t moment) const;

    // A result file for one comparison that no report shows, named so that no other run takes it.
    // The run holds UsePrivateResults while the file exists.
    std::filesystem::path PrivateResultPath(char letter) const;
    // Marks that a run has private result files of the drive; held as long as it lives. Taking it
    // first deletes those that runs killed before they could (when no other run holds it).
    Result<FileLock> UsePrivateResults(char letter) const;

    // Deletes what killed runs left in the drive's folder: ".tmp" files, and a comparison result no
    // open report holds (ResultReader marks its file in use); and the private results of killed
    // runs when no run uses any. The caller holds the drive's lock, so no scan or comparison of the
    // drive is running.
    Status RemoveLeftovers(char letter) const;

private:
    std::filesystem::path resultFolder(char letter) const;

    std::filesystem::path data_;
    std::filesystem::path results_;
};

// Oldest first by the moment of each (store/SnapshotOrder.h: its Made.Utc, else its name's
// date-time as local time); equal moments keep their order, and a name that is not a date-time,
// without a moment, sorts before every dated one, keeping its listing order.
void SortSnapshots(std::vector<SnapshotEntry>& entries);

}  // namespace quorin
