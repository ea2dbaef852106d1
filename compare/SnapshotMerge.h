#pragma once
// The two-level merge: two SnapShots' folder lists walked side by side and, for a folder both hold,
// their file lists. New and deleted files go to the result database, modifications to the report.
// Every comparison here is NoCaseCompare, the order in which the SnapShots give their rows.
#include <string>
#include <string_view>

#include "compare/CompareSettings.h"
#include "compare/CompareSinks.h"
#include "compare/CompareSnapshots.h"
#include "compare/MergeInput.h"
#include "compare/NotCompared.h"
#include "compare/TwinPairs.h"
#include "compare/YieldCounter.h"
#include "compare/ZoneDates.h"
#include "platform/OwnerNames.h"
#include "store/ResultDatabase.h"
#include "store/Work.h"

namespace quorin {

inline bool Going(const CompareOutcome& outcome) { return outcome.kind == CompareOutcome::Completed; }
inline CompareOutcome StoppedOutcome() { return {CompareOutcome::Stopped, {}, StatusCode::Stopped}; }
inline CompareOutcome FailedOutcome(const Status& failure) {
    return {CompareOutcome::Failed, failure.message(), failure.code()};
}

// What the merge needs besides its two inputs and the result.
struct MergeContext {
    const CompareSettings& settings;
    CompareReport& report;
    CompareProgress& progress;
    const WorkContext& work;
    OwnerNames& owners;
    std::string mountPoint;  // of the drive on this machine; empty when not known
};

// The whole comparison of two inputs into `writer`: the total bar, the folders not compared, the
// merge, then the digests of both inputs. Completed only when every row was read and added up.
CompareOutcome MergeSnapshots(MergeInput& older, MergeInput& newer, ResultWriter& writer, const MergeContext& context);

class SnapshotMerge {
public:
    SnapshotMerge(ResultWriter& writer, const MergeContext& context, const NotCompared& notCompared,
                  const ZoneDates& zones);

    // Completed means every folder of both inputs was handled.
    CompareOutcome Run(MergeInput& older, MergeInput& newer);

private:
    CompareOutcome SkipExcluded(MergeInput& folders);
    CompareOutcome Tail(MergeInput& folders, ResultTable table, YieldCounter* sharedRows);
    // A folder only one SnapShot holds: all its files, under its own text, into `table`.
    CompareOutcome CopyFolder(MergeInput& folder, ResultTable table, YieldCounter& rows);
    // The folder's files not visited yet, under `folder`, into `table`.
    CompareOutcome CopyRest(MergeInput& files, std::string_view folder, ResultTable table, YieldCounter& rows);
    CompareOutcome MergeFolder(MergeInput& older, MergeInput& newer);
    // The files of both sides under one stored name; leaves both inputs past them.
    CompareOutcome MatchName(std::string_view folder, MergeInput& older, MergeInput& newer);
    CompareOutcome MatchTwins(std::string_view folder, MergeInput& older, MergeInput& newer);
    void ReportChanges(std::string_view folder, const SnapshotFile& older, const SnapshotFile& newer,
                       const MergeInput& newerSide);
    CompareOutcome Write(ResultTable table, std::string_view folder, const SnapshotFile& file, const MergeInput& side);
    // The file's real path on this machine, or "" when its SnapShot did not record it.
    std::string_view RealPath(const SnapshotFile& file, const MergeInput& side);
    static CompareOutcome Advance(MergeInput& folders);
    static CompareOutcome AdvanceFile(MergeInput& files);

    ResultWriter& writer_;
    const MergeContext& context_;
    const CompareSettings& settings_;
    const NotCompared& notCompared_;
    const ZoneDates& zones_;
    std::string_view mount_;                               // without a trailing "/"
    std::string path_;                                     // reused for every modified file
    std::string oldMode_, newMode_, oldOwner_, newOwner_;  // their values, as the report shows them
    std::string real_;                                     // reused for every real path
    FileRun olderRun_, newerRun_;                          // reused for every run of twins
};

}  // namespace quorin
