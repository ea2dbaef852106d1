#pragma once
// One registration function per subcommand, each in its own file.
#include <CLI/CLI.hpp>

#include "cli/CliEnvironment.h"
#include "cli/SnapshotNames.h"

namespace quorin::cli {

// Checks each SnapShot argument as the line is read: a number too large to be a position is told
// as such, before anything else the line lacks.
inline CLI::Validator SnapshotNumber() {
    return CLI::Validator([](std::string& given) { return SnapshotNumberOutOfRange(given); }, "");
}

void RegisterDrivesCommand(CLI::App& app, CliEnvironment& env);
void RegisterScanCommand(CLI::App& app, CliEnvironment& env);
void RegisterListCommand(CLI::App& app, CliEnvironment& env);
void RegisterCompareCommand(CLI::App& app, CliEnvironment& env);
void RegisterCommentCommand(CLI::App& app, CliEnvironment& env);
void RegisterDeleteCommand(CLI::App& app, CliEnvironment& env);
void RegisterPruneCommand(CLI::App& app, CliEnvironment& env);
void RegisterTraceCommand(CLI::App& app, CliEnvironment& env);

}  // namespace quorin::cli
