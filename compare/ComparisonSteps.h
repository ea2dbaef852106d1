#pragma once
// The course of a comparison once its two sides are at hand, whatever they are read from: the
// merge into a fresh result, moves, the package explanation, then the report loaded and shown.
// CompareSnapshots runs it for two SnapShot files, CompareWithNow for one and the drive as it is.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "compare/CompareSettings.h"
#include "compare/CompareSnapshots.h"
#include "compare/FolderWalk.h"
#include "store/ResultDatabase.h"

namespace quorin {

// What the report says of the two sides, older first.
struct ComparedSides {
    std::string olderName, newerName;  // display names
    std::optional<std::int64_t> olderUtc, newerUtc;
    std::string olderRoot, newerRoot;  // where each side's files are on this machine; "" when not known
    bool rootsDiffer = false;          // told to the report
    std::string drive;                 // as the report shows it, such as "C:"
};

using MergeStep = std::function<CompareOutcome(ResultWriter& writer, const MergeContext& context)>;

// `merge` fills the result; `merged`, when given, runs once the result is complete and before the
// report loads it.
CompareOutcome RunComparison(const ComparedSides& sides, char letter, const std::filesystem::path& resultPath,
                             const CompareSettings& settings, CompareReport& report, CompareServices& services,
                             const MergeStep& merge, const std::function<void()>& merged = {});

// After RunComparison: a comparison that did not complete drops its hidden report and the result
// file, which would look like a result.
CompareOutcome DropUnfinished(CompareOutcome outcome, CompareServices& services,
                              const std::filesystem::path& resultPath);

}  // namespace quorin
