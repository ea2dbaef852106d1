#pragma once
// The body of `quorin-cli compare`: the comparison engine with its report printed to standard
// output and a summary of counts on standard error. The result goes to a file of its own, removed
// afterwards.
#include <functional>
#include <ostream>
#include <string>

#include "cli/PrintedReport.h"
#include "compare/CompareOutput.h"
#include "compare/CompareSnapshots.h"
#include "platform/OwnerNames.h"
#include "platform/PackageDatabase.h"
#include "platform/Result.h"
#include "platform/SettingsStore.h"
#include "store/SnapshotStore.h"
#include "store/Work.h"

namespace quorin::cli {

struct CompareArgs {
    char letter = 'C';
    std::string first;  // display names, in either order
    std::string second;
    OutputFormat format = OutputFormat::Text;
    PathForm paths = PathForm::Stored;  // of the text form
    std::string mountPoint = {};        // of the drive, for real paths; empty when not known
    // Two SnapShot files from anywhere in place of `first` and `second`; `letter` names the
    // results folder.
    std::filesystem::path firstFile = {};
    std::filesystem::path secondFile = {};
    // The package manager's records, to say which changes it explains; none leaves them unsaid.
    PackageDatabase* packages = nullptr;
    bool unexplainedOnly = false;  // prints only the changes no package explains
    // Runs the comparison in place of CompareSnapshots, such as one with the drive as it is now;
    // given the result file and the services.
    std::function<CompareOutcome(const std::filesystem::path& resultPath, CompareServices& services)> compare = {};
};

struct CompareEnvironment {
    SettingsStore& settings;
    const SnapshotStore& store;
    const WorkContext& work;
    std::ostream& out;
    std::ostream& err;
    OwnerNames& owners;
    ChangeCounts* found = nullptr;  // given the counts of a report printed whole
    long long* printed = nullptr;   // given the number of entries printed, with unexplainedOnly
};

// Ok when the report was printed; else the failure, or the code Stopped. Every failure but a
// failed write of `out` is told on `err`; that one is the caller's to tell, as it owns the stream.
Status RunCompare(const CompareArgs& args, const CompareEnvironment& env);

}  // namespace quorin::cli
