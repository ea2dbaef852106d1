#pragma once
// What quorin-cli says about itself: --help with the usage of every subcommand, `help SUBCOMMAND`,
// --version, and which subcommands exist when the one given is not among them.
#include <CLI/CLI.hpp>

#include "cli/CliEnvironment.h"

namespace quorin::cli {

// Call after every subcommand is registered.
void SetUpUsage(CLI::App& app, CliEnvironment& env);

}  // namespace quorin::cli
