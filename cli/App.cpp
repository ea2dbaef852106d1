/*
 * Builds quorin-cli's parser by adding the global options from `env`, registering every subcommand
 * against that same environment, and then setting up the usage texts; the caller owns the result.
 */
#include "cli/App.h"

#include "cli/Commands.h"
#include "cli/Usage.h"

namespace quorin::cli {

std::unique_ptr<CLI::App> MakeApp(CliEnvironment& env) {
    auto made = std::make_unique<CLI::App>("Quorin: SnapShots of drives from the command line", "quorin-cli");
    CLI::App& app = *made;
    // With CLI11, exactly one subcommand must be named, so a line that names none fails to parse.
    app.require_subcommand(1);
    env.AddOptions(app);

    RegisterDrivesCommand(app, env);
    RegisterScanCommand(app, env);
    RegisterListCommand(app, env);
    RegisterCompareCommand(app, env);
    RegisterCommentCommand(app, env);
    RegisterDeleteCommand(app, env);
    RegisterPruneCommand(app, env);
    RegisterTraceCommand(app, env);
    SetUpUsage(app, env);
    return made;
}

}  // namespace quorin::cli
