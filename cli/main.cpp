// quorin-cli: the SnapShot engine from a shell, over the same functions as the window.
#include <clocale>

#include "cli/Commands.h"
#include "cli/Usage.h"

int main(int argc, char** argv) {
    // The stored file times take their separators from the user's LC_TIME, as in the window.
    std::setlocale(LC_TIME, "");
    CLI::App app{"Quorin: SnapShots of drives from the command line", "quorin-cli"};
    app.require_subcommand(1);
    quorin::cli::CliEnvironment env;
    env.AddOptions(app);

    quorin::cli::RegisterDrivesCommand(app, env);
    quorin::cli::RegisterScanCommand(app, env);
    quorin::cli::RegisterListCommand(app, env);
    quorin::cli::RegisterCompareCommand(app, env);
    quorin::cli::RegisterCommentCommand(app, env);
    quorin::cli::RegisterDeleteCommand(app, env);
    quorin::cli::RegisterPruneCommand(app, env);
    quorin::cli::RegisterTraceCommand(app, env);
    quorin::cli::SetUpUsage(app, env);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : quorin::cli::ExitStatus(quorin::StatusCode::BadRequest);
    }
    return env.exitCode;
}
