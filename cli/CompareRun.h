#pragma once
// `quorin-cli compare LETTER FIRST SECOND [--format text|csv|json]`: the comparison engine with its
// report printed to standard output and a summary of counts on standard error.
#include <ostream>
#include <string>

#include "platform/DriveInfo.h"
#include "platform/SettingsStore.h"
#include "store/SnapshotStore.h"

namespace quorin::cli {

struct CompareArgs {
    std::string drive;  // "C" or "C:"
    std::string first;  // display names, in either order
    std::string second;
    std::string format = "text";
};

struct CompareEnvironment {
    SettingsStore& settings;
    DriveInfo& drives;
    const SnapshotStore& store;
    std::ostream& out;
    std::ostream& err;
};

// 0 when the comparison was printed; 2, with a message on `err`, when it could not be made.
int RunCompare(const CompareArgs& args, const CompareEnvironment& env);

}  // namespace quorin::cli
