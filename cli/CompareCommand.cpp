// quorin-cli compare LETTER [FIRST SECOND] [--format text|csv|json|jsonl] [--paths stored|real] [--exit-code]
// [--packages|--no-packages] [--unexplained]: what
// changed between two SnapShots of a drive, named in either order (cli/SnapshotNames.h); the
// previous and the latest when none is named. `now` names the drive as it is, read while it is
// compared. With --keep a SnapShot of it is taken first, compared and kept; a SnapShot of an older
// format is compared with one taken first and deleted after it. With `--file A --file B`: any two SnapShot
// files, such as those of two machines copied to one place.
#include <csignal>
#include <iostream>

#include "cli/Commands.h"
#include "cli/CompareRun.h"
#include "cli/Interrupt.h"
#include "cli/ReportOptions.h"
#include "cli/ScanProgress.h"
#include "cli/ScanRun.h"
#include "cli/SnapshotNames.h"
#include "compare/CompareWithNow.h"
#include "config/SettingsKeys.h"
#include "config/Switches.h"
#include "platform/linux/DpkgPackageDatabase.h"
#include "platform/linux/LinuxFolderListing.h"
#include "platform/linux/LinuxMountWatch.h"
#include "store/OpenedSnapshot.h"

namespace quorin::cli {

namespace {

struct CompareOptions {
    std::string letter, first, second;
    std::vector<std::string> files;
    ReportOptions report;
    bool exitCode = false;
    bool keep = false;  // the SnapShot taken for `now`
    bool packages = false, noPackages = false, unexplained = false;
};

constexpr std::string_view kNow = "now";

// Runs the comparison and tells its ending as the exit status. Changes are explained by package
// when the switch Packages (or --packages) asks and the system has a package database; SnapShot
// files from anywhere only when asked on the command line, as their paths may be another machine's.
int finish(CliEnvironment& env, const CompareOptions& options, CompareArgs args, const SnapshotStore& store,
           const WorkContext& also = {}) {
    const bool asked = options.packages || options.unexplained;
    const bool explain = !options.noPackages &&
                         (asked || (options.files.empty() && ReadWholeNumberSwitch(env.Settings(), kPackagesKey)));
    std::optional<DpkgPackageDatabase> packages;
    if (explain) {
        const auto admin = DpkgPackageDatabase::AdminFolderInUse();
        if (DpkgPackageDatabase::Present(admin)) {
            args.packages =
                &packages.emplace(admin, DpkgPackageDatabase::LogInUse(), DpkgPackageDatabase::ArchivesInUse());
        } else if (asked) {
            Complain("There is no package database in " + admin.string() + " to explain changes by");
            return ExitStatus(StatusCode::NotFound);
        }
    }
    args.unexplainedOnly = options.unexplained;
    bool stop = false;
    WorkContext work;
    work.stopFlag = &stop;
    work.yield = [&] {
        if (InterruptSignal() != 0) stop = true;
        also.doYield();
    };
    work.status = also.status;
    CatchInterrupts();
    ChangeCounts found;
    long long printed = 0;
    const Status compared =
        RunCompare(args, {env.Settings(), store, work, std::cout, std::cerr, env.Owners(), &found, &printed});
    // A reader that went away ends the run as its signal would have, once the result file is gone.
    if (InterruptSignal() == SIGPIPE) return 128 + SIGPIPE;
    if (!compared) return ExitStatus(compared, InterruptSignal());
    // Folders not compared are no changes: a script asks whether files changed.
    const bool changed = options.unexplained ? printed > 0 : found.Any();
    return options.exitCode && changed ? kChangesFound : 0;
}

int runCompareFiles(CliEnvironment& env, const CompareOptions& options) {
    // The first file's drive names the results folder; a file that can't be read is refused here
    // as the comparison would refuse it.
    char letter = 'C';
    {
        auto first = OpenedSnapshot::OpenFile(options.files[0]);
        if (!first) {
            Complain(first.message());
            return ExitStatus(first.status());
        }
        letter = first->DriveLetter();
    }
    Result<SnapshotStore> store = env.Store();
    if (!store) {
        Complain(store.message());
        return ExitStatus(store.status());
    }
    CompareArgs args{
        letter,       options.files[0], options.files[1], options.report.Format(), options.report.Paths(env.Settings()),
        std::string()};
    args.firstFile = options.files[0];
    args.secondFile = options.files[1];
    return finish(env, options, args, *store);
}

Result<int> FormatOf(const SnapshotStore& store, char letter, const std::string& name) {
    auto opened = OpenedSnapshot::Open(store.SnapshotPath(letter, name), name, letter);
    if (!opened) return opened.status();
    return opened->FormatVersion();
}

// The drive read while it is compared, with the scan's progress on standard error as a scan shows
// it: no SnapShot is written.
int runCompareLive(CliEnvironment& env, const CompareOptions& options, const Drive& drive, DriveInfo& drives,
                   const SnapshotStore& store, const std::string& older) {
    if (!drive.ready) {
        Complain("Drive " + drive.path() + " is not ready!");
        return ExitStatus(StatusCode::NotReady);
    }
    env.WriteFirstRunDefaults();
    SystemClock clock;
    LinuxFolderListing listing;
    LinuxMountWatch mounts;
    ScanSources sources{drives, store, env.Settings(), clock, listing, &mounts};
    sources.settingsFolder = env.Settings().Folder();
    ScanCounters counters;
    ScanProgress progress(counters);
    bool walked = false;
    CompareArgs args{
        drive.letter,          older, std::string(kNow), options.report.Format(), options.report.Paths(env.Settings()),
        ReadyMountPoint(drive)};
    args.compare = [&](const std::filesystem::path& resultPath, CompareServices& services) {
        const CompareNowRequest request{older, resultPath, [&](const ScanCounters& read) {
                                            walked = true;
                                            progress.Finish("Scan completed", UnreadSummary(read.unread));
                                        }};
        return CompareWithNow(drive, request, sources, services, &counters);
    };
    WorkContext shown;
    shown.yield = [&] { progress.Tick(); };
    shown.status = [&](std::string_view text) { progress.Folder(text); };
    const int status = finish(env, options, args, store, shown);
    if (!walked) progress.Finish(InterruptSignal() != 0 ? "Scan stopped" : "Scan failed");
    return status;
}

// A SnapShot of the drive as it is now, compared with the one named beside `now`; the comparison
// orders the two by their moments, so either may come first. Without --keep, a SnapShot of format 2
// is compared with the drive as it is read, and none is written.
int runCompareNow(CliEnvironment& env, const CompareOptions& options, const Drive& drive, DriveInfo& drives,
                  const SnapshotStore& store, const std::vector<SnapshotEntry>& list) {
    const char letter = drive.letter;
    const std::string& other = options.first == kNow ? options.second : options.first;
    if (other == kNow) {
        Complain("Name one SnapShot to compare with now");
        return ExitStatus(StatusCode::BadRequest);
    }
    auto older = ResolveSnapshotName(list, other, letter);
    if (!older) {
        Complain(older.message());
        return ExitStatus(older.status());
    }
    if (!options.keep) {
        auto format = FormatOf(store, letter, *older);
        if (!format) {
            Complain(format.message());
            return ExitStatus(format.status());
        }
        if (ComparesWithNow(*format)) return runCompareLive(env, options, drive, drives, store, *older);
    }
    // The drive is read as that SnapShot read it: what it fingerprinted is fingerprinted now too,
    // so a change of content shows even after the list was shortened.
    auto fingerprinted = FingerprintListOf(store, letter, *older);
    if (!fingerprinted) {
        Complain(fingerprinted.message());
        return ExitStatus(fingerprinted.status());
    }
    ScanChoices choices;
    choices.fingerprintFolders = std::move(*fingerprinted);
    env.WriteFirstRunDefaults();
    const ScanOutcome scanned = ScanDrives({drive.path()}, drives, store, env.Settings(), choices);
    switch (scanned.end) {
        case ScanEnd::Completed:
            break;
        case ScanEnd::Stopped:
            return ExitStatus(StatusCode::Stopped, InterruptSignal());
        case ScanEnd::Failed:
            Complain(scanned.message);
            return ExitStatus(Status::Fail(scanned.code, scanned.message));
    }
    if (scanned.made.empty()) {
        Complain("Drive " + drive.path() + " is not ready!");
        return ExitStatus(StatusCode::NotReady);
    }
    const std::string& now = scanned.made.front();
    const CompareArgs args{
        letter, *older, now, options.report.Format(), options.report.Paths(env.Settings()), ReadyMountPoint(drive)};
    int status = finish(env, options, args, store);
    if (options.keep) {
        std::cerr << "Kept the SnapShot " << now << "\n";
    } else if (Status deleted = store.Delete(letter, now); !deleted) {
        Complain(deleted.message());
        if (status == 0 || status == kChangesFound) status = ExitStatus(deleted);
    }
    return status;
}

int runCompare(CliEnvironment& env, const CompareOptions& options) {
    if (!options.files.empty()) return runCompareFiles(env, options);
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
    if (options.first == kNow || options.second == kNow)
        return runCompareNow(env, options, *drive, **drives, *store, list.value());
    const auto names = ResolveComparedPair(list.value(), options.first, options.second, *letter);
    if (!names) {
        Complain(names.message());
        return ExitStatus(names.status());
    }
    const CompareArgs args{*letter,
                           names->first,
                           names->second,
                           options.report.Format(),
                           options.report.Paths(env.Settings()),
                           ReadyMountPoint(drive)};
    return finish(env, options, args, *store);
}

}  // namespace

void RegisterCompareCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("compare", "Show what changed between two SnapShots of a drive");
    auto options = std::make_shared<CompareOptions>();
    CLI::Option* letter = sub->add_option("LETTER", options->letter, "Drive letter, such as C");
    CLI::Option* first =
        sub->add_option(
               "FIRST", options->first,
               "One SnapShot: its display name as list shows it, latest, previous, or a position (1 the oldest, "
               "-1 the newest); with SECOND left out too, previous and latest")
            ->check(SnapshotNumber());
    sub->add_option("SECOND", options->second, "The other SnapShot, named the same ways")
        ->needs(first)
        ->check(SnapshotNumber());
    sub->add_option("--file", options->files,
                    "A SnapShot file to compare in place of a drive's, given twice: any two, matched below each "
                    "one's drive root")
        ->excludes(letter)
        ->type_name("PATH");
    AddReportOptions(sub, options->report);
    sub->add_flag(
        "--exit-code", options->exitCode,
        "Exit with 5 when new, deleted, modified or moved files were found, 0 when none (folders not compared "
        "are no changes)");
    CLI::Option* packages = sub->add_flag(
        "--packages", options->packages,
        "Say for each change which package owns the file and whether the package manager explains it, whatever the "
        "setting Packages");
    CLI::Option* noPackages = sub->add_flag("--no-packages", options->noPackages,
                                            "Do not ask the package manager, whatever the setting Packages");
    sub->add_flag("--unexplained", options->unexplained,
                  "Print only the changes no package explains (asks the package manager; --exit-code then tells "
                  "whether any is left)")
        ->excludes(noPackages);
    packages->excludes(noPackages);
    sub->add_flag("--keep", options->keep,
                  "With now as FIRST or SECOND: keep the SnapShot taken of the drive as it is, as a scan would");
    sub->callback([&env, options] {
        if (options->files.empty() && options->letter.empty()) throw CLI::RequiredError("LETTER");
        if (!options->files.empty() && options->files.size() != 2)
            throw CLI::ValidationError("--file", "give it twice, once for each SnapShot file");
        if (!options->first.empty() && options->second.empty()) throw CLI::RequiredError("SECOND");
        env.exitCode = runCompare(env, *options);
    });
}

}  // namespace quorin::cli
