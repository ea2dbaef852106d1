#pragma once
// Every new, deleted or moved file of a comparison result, read folder by folder in the report's order and
// handed to a CompareOutput. The command line and the report's "Save report as..." both use it, so
// a saved report and a printed one are the same.
#include "compare/CompareOutput.h"
#include "platform/Result.h"
#include "store/ResultDatabase.h"

namespace quorin {

// Adds each file of `table` as New or Deleted, and each empty folder, its paths ending in a
// separator; `files` and `folders` grow by the number of each written.
Status WriteResultTable(ResultReader& result, ResultTable table, CompareOutput& output, long long& files,
                        long long& folders);
// Adds each moved file as Moved, in the order of its old path; `count` grows by the number written.
Status WriteResultMoves(ResultReader& result, CompareOutput& output, long long& count);

}  // namespace quorin
