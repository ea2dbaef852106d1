#pragma once
// The two-level merge: two SnapShots' folder lists walked side by side and, for a folder both hold,
// their file lists. New and deleted files go to the result database, modifications to the report.
// Every comparison here is NoCaseCompare, the order in which the SnapShots give their rows.
#include <string>
#include <string_view>

#include "compare/CompareSettings.h"
#include "compare/CompareSinks.h"
#include "compare/CompareSnapshots.h"
#include "compare/FolderFeed.h"
#include "compare/YieldCounter.h"
#include "store/ResultDatabase.h"
#include "store/Work.h"

namespace quorin {

inline bool Going(const CompareOutcome& outcome) { return outcome.kind == CompareOutcome::Completed; }
inline CompareOutcome StoppedOutcome() { return {CompareOutcome::Stopped, {}, StatusCode::Stopped}; }
inline CompareOutcome FailedOutcome(const Status& failure) {
    return {CompareOutcome::Failed, failure.message(), failure.code()};
}

class SnapshotMerge {
public:
    SnapshotMerge(ResultWriter& writer, const CompareSettings& settings, CompareReport& report,
                  CompareProgress& progress, const WorkContext& work);

    // Completed means every folder of both feeds was handled.
    CompareOutcome Run(FolderFeed& older, FolderFeed& newer);

private:
    CompareOutcome SkipExcluded(FolderFeed& folders);
    CompareOutcome Tail(FolderFeed& folders, ResultTable table, YieldCounter* sharedRows);
    // A folder only one SnapShot holds: all its files, under its own text, into `table`.
    CompareOutcome CopyFolder(FolderFeed& folder, ResultTable table, YieldCounter& rows);
    // The folder's files not visited yet, under `folder`, into `table`.
    CompareOutcome CopyRest(FolderFeed& files, std::string_view folder, ResultTable table, YieldCounter& rows);
    CompareOutcome MergeFolder(FolderFeed& older, FolderFeed& newer);
    void ReportChanges(std::string_view folder, const SnapshotFile& older, const SnapshotFile& newer);
    CompareOutcome Write(ResultTable table, std::string_view folder, const SnapshotFile& file);
    static CompareOutcome Advance(FolderFeed& folders);
    static CompareOutcome AdvanceFile(FolderFeed& files);

    ResultWriter& writer_;
    const CompareSettings& settings_;
    CompareReport& report_;
    CompareProgress& progress_;
    const WorkContext& work_;
    std::string path_, change_;  // reused for every modified row
};

}  // namespace quorin
