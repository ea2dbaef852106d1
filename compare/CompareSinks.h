#pragma once
// What a comparison drives besides the databases: the report it fills, and the main window's
// progress bars and label. The window implements these; the command-line tool has its own.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "compare/Change.h"
#include "platform/Result.h"

namespace quorin {

// The report of one comparison, created hidden and shown only when the comparison completes.
class CompareReport {
public:
    virtual ~CompareReport() = default;
    virtual void SetChanges(std::string_view caption) = 0;  // lblChanges
    virtual void SetDrive(std::string_view drive) = 0;      // lblDrive, such as "C:"
    // The display names of the two SnapShots, older first, for what the caption can't carry.
    // With the moments they recorded (seconds since 1970 UTC), none for a SnapShot without one.
    virtual void SetSnapshots(std::string_view older, std::string_view newer, std::optional<std::int64_t> olderUtc,
                              std::optional<std::int64_t> newerUtc) = 0;
    // The roots the two SnapShots were taken of, told only when both recorded one and they differ:
    // each side's real paths are under its own root.
    virtual void SetRoots(std::string_view olderRoot, std::string_view newerRoot) = 0;
    // One modified file: its changes, each a row of lvModifiedFiles, all with the file's path and
    // real path. The report counts files, so a file's changes come in one call.
    virtual void AddModified(std::span<const Change> changes) = 0;
    // A folder whose files were not compared (unread or excluded in either SnapShot), and why.
    virtual void AddNotCompared(std::string_view put, std::string_view reason) = 0;
    // Loads the two trees from the drive's comparison result database.
    virtual Status GetData(char driveLetter) = 0;
    virtual void Show() = 0;
};

// Owns the one report window of the program.
class CompareReportHost {
public:
    virtual ~CompareReportHost() = default;
    // Closes an open report (its closing deletes the result database it showed) and creates a
    // new, hidden one.
    virtual CompareReport& NewReport() = 0;
    // Drops the hidden report of a comparison that was stopped or failed; it is never shown.
    virtual void DiscardReport() = 0;
};

// pbarTotal counts folders, pbarFiles the files of the folder in hand, lblProgress the phase.
class CompareProgress {
public:
    virtual ~CompareProgress() = default;
    virtual void SetTotalMaximum(int maximum) = 0;
    virtual void AdvanceTotal(int steps) = 0;
    virtual void StartFiles(int maximum) = 0;  // value back to 0
    virtual void AdvanceFiles(int steps) = 0;
    virtual void SetProgressText(std::string_view text) = 0;
};

}  // namespace quorin
