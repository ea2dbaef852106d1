#pragma once
// The options that shape a printed comparison, the same for every subcommand that prints one.
#include <string>

#include <CLI/CLI.hpp>

#include "compare/CompareOutput.h"
#include "platform/SettingsStore.h"

namespace quorin::cli {

struct ReportOptions {
    std::string format = "text";
    std::string paths;  // "" when not given: the switch StoredNames decides

    // Valid once the parser has checked the options.
    OutputFormat Format() const { return *ParseOutputFormat(format); }
    PathForm Paths(SettingsStore& settings) const;
};

// --format and --paths.
void AddReportOptions(CLI::App* sub, ReportOptions& options);

}  // namespace quorin::cli
