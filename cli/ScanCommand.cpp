// quorin-cli scan LETTER...: a SnapShot of each drive, as the Scan command takes it. Standard
// output gets only the display name of each new SnapShot; everything else goes to standard error.
#include <iostream>

#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "cli/ScanRun.h"
#include "config/ScheduledDrives.h"

namespace quorin::cli {

namespace {

int runScan(CliEnvironment& env, const std::vector<std::string>& letters) {
    Result<DriveInfo*> drives = env.Drives();
    if (!drives) {
        Complain(drives.message());
        return ExitStatus(drives.status());
    }
    std::vector<std::string> names;
    for (const std::string& text : letters) {
        const std::optional<char> letter = CliEnvironment::ParseLetter(text);
        const std::string name = letter ? std::string(1, *letter) + ":" : text;
        if (!letter || !(*drives)->GetDrive(name)) {
            Complain("Drive " + name + " is unknown");
            return ExitStatus(StatusCode::BadRequest);
        }
        names.push_back(name);
    }
    Result<SnapshotStore> store = env.Store();
    if (!store) {
        Complain(store.message());
        return ExitStatus(store.status());
    }

    env.WriteFirstRunDefaults();
    const ScanOutcome outcome = ScanDrives(names, **drives, *store, env.Settings());
    for (const std::string& made : outcome.made) std::cout << made << '\n';
    std::cout.flush();
    switch (outcome.end) {
        case ScanEnd::Completed:
            break;
        case ScanEnd::Stopped:
            return ExitStatus(StatusCode::Stopped, InterruptSignal());
        case ScanEnd::Failed:
            Complain(outcome.message);
            return ExitStatus(Status::Fail(outcome.code, outcome.message));  // never 0, whatever the code
    }
    for (const std::string& drive : outcome.notReady) Complain("Drive " + drive + " is not ready!");
    return ExitStatus(outcome.notReady.empty() ? StatusCode::Ok : StatusCode::NotReady);
}

}  // namespace

void RegisterScanCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("scan", "Take a SnapShot of each drive");
    auto letters = std::make_shared<std::vector<std::string>>();
    auto scheduled = std::make_shared<bool>(false);
    CLI::Option* given = sub->add_option("LETTER", *letters, "Drive letters, such as C D");
    sub->add_flag("--scheduled", *scheduled,
                  "The drives of the settings section Scheduled (drive1=C, drive2=D ...), "
                  "or C when it names none")
        ->excludes(given);
    sub->callback([&env, letters, scheduled] {
        if (!*scheduled && letters->empty()) throw CLI::RequiredError("LETTER or --scheduled");
        env.exitCode = runScan(env, *scheduled ? ScheduledDrives(env.Settings()) : *letters);
    });
}

}  // namespace quorin::cli
