#pragma once
// quorin-cli's whole command line: every subcommand with its options and the usage texts, as
// main() runs it and as the tests read it.
#include <CLI/CLI.hpp>

#include <memory>

#include "cli/CliEnvironment.h"

namespace quorin::cli {

// Every subcommand over `env`, which must outlive the app.
std::unique_ptr<CLI::App> MakeApp(CliEnvironment& env);

}  // namespace quorin::cli
