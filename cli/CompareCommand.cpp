// quorin-cli compare LETTER [FIRST SECOND] [--format text|csv|json|jsonl] [--paths stored|real] [--exit-code]: what
// changed between two SnapShots of a drive, named in either order (cli/SnapshotNames.h); the
// previous and the latest when none is named.
#include <csignal>
#include <iostream>

#include "cli/Commands.h"
#include "cli/CompareRun.h"
#include "cli/Interrupt.h"
#include "cli/ReportOptions.h"
#include "cli/SnapshotNames.h"

namespace quorin::cli {

namespace {

struct CompareOptions {
    std::string letter, first, second;
    ReportOptions report;
    bool exitCode = false;
};

int runCompare(CliEnvironment& env, const CompareOptions& options) {
    const std::optional<char> letter = CliEnvironment::ParseLetter(options.letter);
    Result<DriveInfo*> drives = env.Drives();
    if (!drives) {
        Complain(drives.message());
        return ExitStatus(drives.status());
    }
    const std::optional<Drive> drive = letter ? (*drives)->GetDrive(std::string(1, *letter) + ":") : std::nullopt;
    if (!drive) {
        Complain("Drive " + options.letter + " is unknown");
        return ExitStatus(StatusCode::BadRequest);
    }
    Result<SnapshotStore> store = env.Store();
    if (!store) {
        Complain(store.message());
        return ExitStatus(store.status());
    }
    const auto list = store->List(*letter);
    if (!list) {
        Complain(list.message());
        return ExitStatus(list.status());
    }
    const auto names = ResolveComparedPair(list.value(), options.first, options.second, *letter);
    if (!names) {
        Complain(names.message());
        return ExitStatus(names.status());
    }

    bool stop = false;
    WorkContext work;
    work.stopFlag = &stop;
    work.yield = [&] {
        if (InterruptSignal() != 0) stop = true;
    };
    CatchInterrupts();
    const CompareArgs args{*letter,
                           names->first,
                           names->second,
                           options.report.Format(),
                           options.report.Paths(env.Settings()),
                           ReadyMountPoint(drive)};
    ChangeCounts found;
    const Status compared =
        RunCompare(args, {env.Settings(), *store, work, std::cout, std::cerr, env.Owners(), &found});
    // A reader that went away ends the run as its signal would have, once the result file is gone.
    if (InterruptSignal() == SIGPIPE) return 128 + SIGPIPE;
    if (!compared) return ExitStatus(compared, InterruptSignal());
    // Folders not compared are no changes: a script asks whether files changed.
    const bool changed = found.added + found.deleted + found.modified + found.moved > 0;
    return options.exitCode && changed ? kChangesFound : 0;
}

}  // namespace

void RegisterCompareCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("compare", "Show what changed between two SnapShots of a drive");
    auto options = std::make_shared<CompareOptions>();
    sub->add_option("LETTER", options->letter, "Drive letter, such as C")->required();
    CLI::Option* first =
        sub->add_option(
               "FIRST", options->first,
               "One SnapShot: its display name as list shows it, latest, previous, or a position (1 the oldest, "
               "-1 the newest); with SECOND left out too, previous and latest")
            ->check(SnapshotNumber());
    sub->add_option("SECOND", options->second, "The other SnapShot, named the same ways")
        ->needs(first)
        ->check(SnapshotNumber());
    AddReportOptions(sub, options->report);
    sub->add_flag(
        "--exit-code", options->exitCode,
        "Exit with 5 when new, deleted, modified or moved files were found, 0 when none (folders not compared "
        "are no changes)");
    sub->callback([&env, options] {
        if (!options->first.empty() && options->second.empty()) throw CLI::RequiredError("SECOND");
        env.exitCode = runCompare(env, *options);
    });
}

}  // namespace quorin::cli
