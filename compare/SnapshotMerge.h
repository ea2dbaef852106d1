#pragma once
// The two-level merge: two SnapShots' folder lists walked side by side and, for a folder both hold,
// their file lists. New and deleted files go to the result database, modifications to the report.
// SnapShots in the stored form (MergeInput) merge in NOCASE order, NoCaseCompare, the order in
// which they give their rows; two of format 2 (FactsInput) merge by real bytes in the walk's order.
#include "compare/FactsInput.h"
#include "compare/FolderWalk.h"
#include "compare/MergeInput.h"
#include "store/ResultDatabase.h"

namespace quorin {

// The whole comparison of two inputs into `writer`: the total bar, the folders not compared, the
// merge, then the digests of both inputs. Completed only when every row was read and added up.
CompareOutcome MergeSnapshots(MergeInput& older, MergeInput& newer, ResultWriter& writer, const MergeContext& context);
CompareOutcome MergeSnapshots(FactsInput& older, FactsInput& newer, ResultWriter& writer, const MergeContext& context);

}  // namespace quorin
