// quorin-cli trace [-d LETTER]... [--format F] -- COMMAND [ARGS...]: a SnapShot of each drive before
// and after the command, then what the command changed on each. The SnapShots are kept, so the
// window shows the same comparisons.
#include <iostream>

#include "cli/ChildCommand.h"
#include "cli/Commands.h"
#include "cli/CompareRun.h"
#include "cli/Interrupt.h"
#include "cli/ScanRun.h"

namespace quorin::cli {

namespace {

struct TraceOptions {
    std::vector<std::string> letters;
    std::string format = "text";
    std::vector<std::string> command;
};

// The display names of the new SnapShots, one per drive; else the tool's exit status.
struct Scanned {
    std::vector<std::string> made;
    int exitCode = 0;
};

Scanned scan(CliEnvironment& env, const std::vector<std::string>& names, DriveInfo& drives,
             const SnapshotStore& store) {
    const ScanOutcome outcome = ScanDrives(names, drives, store, env.Settings());
    if (outcome.end == ScanEnd::Stopped) return {{}, ExitStatus(StatusCode::Stopped, InterruptSignal())};
    if (outcome.end == ScanEnd::Failed) {
        Complain(outcome.message);
        return {{}, ExitStatus(Status::Fail(outcome.code, outcome.message))};  // never 0, whatever the code
    }
    // Each drive needs both SnapShots for its comparison.
    if (!outcome.notReady.empty()) {
        for (const std::string& drive : outcome.notReady) Complain("Drive " + drive + " is not ready!");
        return {{}, ExitStatus(StatusCode::NotReady)};
    }
    if (outcome.made.size() != names.size()) {
        Complain("A SnapShot was not made");
        return {{}, ExitStatus(StatusCode::Failed)};
    }
    return {outcome.made, 0};
}

int runTrace(CliEnvironment& env, const TraceOptions& options) {
    Result<DriveInfo*> drives = env.Drives();
    if (!drives) {
        Complain(drives.message());
        return ExitStatus(drives.status());
    }
    std::vector<char> letters;
    std::vector<std::string> names;
    for (const std::string& text : options.letters.empty() ? std::vector<std::string>{"C"} : options.letters) {
        const std::optional<char> letter = CliEnvironment::ParseLetter(text);
        const std::string name = letter ? std::string(1, *letter) + ":" : text;
        if (!letter || !(*drives)->GetDrive(name)) {
            Complain("Drive " + name + " is unknown");
            return ExitStatus(StatusCode::BadRequest);
        }
        letters.push_back(*letter);
        names.push_back(name);
    }
    Result<SnapshotStore> store = env.Store();
    if (!store) {
        Complain(store.message());
        return ExitStatus(store.status());
    }

    env.WriteFirstRunDefaults();
    // Without the SnapShots before it, what the command changes could never be shown: it is not run.
    const Scanned before = scan(env, names, **drives, *store);
    if (before.exitCode != 0) {
        Complain(options.command.front() + " was not run, as the SnapShots before it were not made");
        return before.exitCode;
    }
    std::cout.flush();
    const int commandExit = RunChildCommand(options.command);
    const Scanned after = scan(env, names, **drives, *store);
    if (after.exitCode != 0) {
        Complain(options.command.front() + " ended with exit status " + std::to_string(commandExit) +
                 ", but what it changed can't be shown, as the SnapShots after it were not made");
        return after.exitCode;
    }

    bool stop = false;
    WorkContext work;
    work.stopFlag = &stop;
    work.yield = [&] {
        if (InterruptSignal() != 0) stop = true;
    };
    const OutputFormat format = *ParseOutputFormat(options.format);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters.size() > 1 && format == OutputFormat::Text) std::cout << "Drive " << names[i] << '\n';
        const std::optional<Drive> drive = (*drives)->GetDrive(names[i]);
        const CompareArgs args{letters[i], before.made[i],   after.made[i],
                               format,     PathForm::Stored, drive ? drive->mountPoint.string() : std::string()};
        const Status compared = RunCompare(args, {env.Settings(), *store, work, std::cout, std::cerr, env.Owners()});
        if (!compared) return ExitStatus(compared, InterruptSignal());
    }
    return commandExit;
}

}  // namespace

void RegisterTraceCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand(
        "trace",
        "Take SnapShots, run COMMAND, take SnapShots again and show what changed. The exit status is "
        "COMMAND's (127 when it is not found, 126 when it can't be run, 128 + N when signal N ended it), "
        "or quorin-cli's own when a SnapShot or a comparison fails");
    auto options = std::make_shared<TraceOptions>();
    sub->add_option("-d", options->letters, "A drive to watch, such as C (C when none is given); repeatable")
        ->allow_extra_args(false);
    sub->add_option("--format", options->format, "Output: text (default), csv or json")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    sub->add_option("COMMAND", options->command, "The command and its arguments, after --")->required();
    sub->callback([&env, options] { env.exitCode = runTrace(env, *options); });
}

}  // namespace quorin::cli
