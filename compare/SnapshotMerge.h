#pragma once
// The two-level merge: two SnapShots' folder lists walked side by side and, for a folder both hold,
// their file lists. New and deleted files go to the result database, modifications to the report.
// Every comparison here is NoCaseCompare, the order in which the statements return the rows.
#include <string>
#include <string_view>

#include "compare/CompareSettings.h"
#include "compare/CompareSinks.h"
#include "compare/CompareSnapshots.h"
#include "compare/YieldCounter.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotReader.h"
#include "store/Work.h"

namespace quorin {

inline bool Going(const CompareOutcome& outcome) { return outcome.kind == CompareOutcome::Completed; }
inline CompareOutcome StoppedOutcome() { return {CompareOutcome::Stopped, {}}; }
inline CompareOutcome FailedOutcome(std::string message) { return {CompareOutcome::Failed, std::move(message)}; }

class SnapshotMerge {
public:
    SnapshotMerge(SnapshotReader& older, SnapshotReader& newer, ResultWriter& writer, const CompareSettings& settings,
                  CompareReport& report, CompareProgress& progress, const WorkContext& work);

    // Both folder cursors stand on their first folder. Completed means every folder was handled.
    CompareOutcome Run(SnapshotCursor& olderFolders, SnapshotCursor& newerFolders);

private:
    CompareOutcome SkipExcluded(SnapshotCursor& folders);
    CompareOutcome Tail(SnapshotReader& from, SnapshotCursor& folders, ResultTable table, YieldCounter* sharedRows);
    // A folder only one SnapShot holds: all its files, under `folder`, into `table`.
    CompareOutcome CopyFolder(SnapshotReader& from, std::string_view folder, ResultTable table, YieldCounter& rows);
    CompareOutcome CopyRest(SnapshotCursor& files, std::string_view folder, ResultTable table, YieldCounter& rows);
    CompareOutcome MergeFolder(std::string_view olderFolder, std::string_view newerFolder);
    void ReportChanges(std::string_view folder, const SnapshotFile& older, const SnapshotFile& newer);
    CompareOutcome Write(ResultTable table, std::string_view folder, std::string_view name);
    static CompareOutcome Advance(SnapshotCursor& cursor);

    SnapshotReader& older_;
    SnapshotReader& newer_;
    ResultWriter& writer_;
    const CompareSettings& settings_;
    CompareReport& report_;
    CompareProgress& progress_;
    const WorkContext& work_;
    std::string path_, change_;  // reused for every modified row
};

}  // namespace quorin
