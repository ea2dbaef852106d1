#pragma once
// One registration function per subcommand, each in its own file.
#include <CLI/CLI.hpp>

#include "cli/CliEnvironment.h"

namespace quorin::cli {

void RegisterDrivesCommand(CLI::App& app, CliEnvironment& env);
void RegisterScanCommand(CLI::App& app, CliEnvironment& env);
void RegisterListCommand(CLI::App& app, CliEnvironment& env);
void RegisterCompareCommand(CLI::App& app, CliEnvironment& env);
void RegisterCommentCommand(CLI::App& app, CliEnvironment& env);
void RegisterDeleteCommand(CLI::App& app, CliEnvironment& env);
void RegisterPruneCommand(CLI::App& app, CliEnvironment& env);
void RegisterTraceCommand(CLI::App& app, CliEnvironment& env);

}  // namespace quorin::cli
