// quorin-cli trace [-d LETTER]... [--format F] [--paths P] [-o FILE] -- COMMAND [ARGS...]: a SnapShot of each
// drive before and after the command, then what the command changed on each. The SnapShots are
// kept, with comments naming the command, so the window shows the same comparisons.
#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli/ChildCommand.h"
#include "cli/Commands.h"
#include "cli/CompareRun.h"
#include "cli/Interrupt.h"
#include "cli/ReportOptions.h"
#include "cli/ScanRun.h"
#include "platform/AtomicFile.h"
#include "store/DriveLock.h"

namespace quorin::cli {

namespace {

struct TraceOptions {
    std::vector<std::string> letters;
    ReportOptions report;
    std::string output;  // the report's file; standard output when empty
    std::vector<std::string> command;
};

// "before: make install": the command line as given, on one line and within a comment's length.
std::string commentNaming(const std::string& when, const std::vector<std::string>& command) {
    std::string text = when + ":";
    for (const std::string& word : command) text += " " + word;
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (text.size() > kMaxCommentBytes) {
        std::size_t end = kMaxCommentBytes;
        // Never cut a character of UTF-8 in two.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    return text;
}

// A comment that can't be written costs the SnapShot nothing: told, and the trace goes on.
void nameCommand(const SnapshotStore& store, const std::vector<char>& letters, const std::vector<std::string>& made,
                 const std::string& comment) {
    for (std::size_t i = 0; i < letters.size(); ++i)
        if (Status written = store.WriteComment(letters[i], made[i], comment); !written) Complain(written.message());
}

// Refused before anything is scanned or run: a report that could only be lost at the end.
Status checkReportFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (!std::filesystem::is_directory(folder, ec))
        return Status::Fail(StatusCode::Failed, "Can't write the report to " + file.string() + ": the folder " +
                                                    folder.string() + " does not exist");
    const auto status = std::filesystem::symlink_status(file, ec);
    if (std::filesystem::is_symlink(status))
        return Status::Fail(StatusCode::Failed,
                            "Can't write the report to " + file.string() + ": it is a symbolic link");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return Status::Fail(StatusCode::Failed, "Can't write the report to " + file.string() + ": it is no file");
    return Status::Ok();
}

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
    if (!options.output.empty()) {
        if (Status writable = checkReportFile(options.output); !writable) {
            Complain(writable.message());
            return ExitStatus(writable);
        }
    }
    const OutputFormat format = options.report.Format();
    // A report for programs stays apart from whatever the command prints.
    const bool commandToError = options.output.empty() && format != OutputFormat::Text;

    env.WriteFirstRunDefaults();
    // Without the SnapShots before it, what the command changes could never be shown: it is not run.
    const Scanned before = scan(env, names, **drives, *store);
    if (before.exitCode != 0) {
        Complain(options.command.front() + " was not run, as the SnapShots before it were not made");
        return before.exitCode;
    }
    nameCommand(*store, letters, before.made, commentNaming("before", options.command));
    std::cout.flush();
    const ChildExit child = RunChildCommand(options.command, commandToError);
    const int commandExit = child.status;
    if (!child.started) {
        // Nothing ran, so nothing can have changed: the SnapShots before it would only be clutter.
        for (std::size_t i = 0; i < letters.size(); ++i) {
            auto lock = LockDrive(*store, letters[i]);
            const Status deleted = lock ? store->Delete(letters[i], before.made[i]) : lock.status();
            if (!deleted) Complain(deleted.message());
        }
        Complain(options.command.front() + " was not started, so the SnapShots taken before it are deleted");
        return commandExit;
    }
    const Scanned after = scan(env, names, **drives, *store);
    if (after.exitCode != 0) {
        Complain(options.command.front() + " ended with exit status " + std::to_string(commandExit) +
                 ", but what it changed can't be shown, as the SnapShots after it were not made");
        return after.exitCode;
    }
    nameCommand(*store, letters, after.made, commentNaming("after", options.command));

    bool stop = false;
    WorkContext work;
    work.stopFlag = &stop;
    work.yield = [&] {
        if (InterruptSignal() != 0) stop = true;
    };
    // A report for a file is whole before the file is made, so no reader sees half of one.
    std::ostringstream toFile;
    std::ostream& report = options.output.empty() ? static_cast<std::ostream&>(std::cout) : toFile;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters.size() > 1 && format == OutputFormat::Text) report << "Drive " << names[i] << '\n';
        const std::optional<Drive> drive = (*drives)->GetDrive(names[i]);
        const CompareArgs args{letters[i],
                               before.made[i],
                               after.made[i],
                               format,
                               options.report.Paths(env.Settings()),
                               drive ? drive->mountPoint.string() : std::string()};
        const Status compared = RunCompare(args, {env.Settings(), *store, work, report, std::cerr, env.Owners()});
        if (!compared) return ExitStatus(compared, InterruptSignal());
    }
    if (!options.output.empty()) {
        if (Status written = WriteFileAtomically(options.output, toFile.str()); !written) {
            Complain("Can't write the report to " + options.output + ": " + written.message());
            return ExitStatus(StatusCode::Failed);
        }
    }
    return commandExit;
}

}  // namespace

void RegisterTraceCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand(
        "trace",
        "Take SnapShots, run COMMAND, take SnapShots again and show what changed. The exit status is "
        "COMMAND's (127 when it is not found, 126 when it can't be run, 128 + N when signal N ended it), "
        "or quorin-cli's own when a SnapShot, a comparison or the report's file fails. The SnapShots get the "
        "comments \"before: COMMAND\" and \"after: COMMAND\"; a COMMAND that can't be started leaves none. With "
        "a csv, json or jsonl report and no -o, COMMAND's standard output goes to standard error, so the report on "
        "standard output stays apart");
    auto options = std::make_shared<TraceOptions>();
    sub->add_option("-d", options->letters, "A drive to watch, such as C (C when none is given); repeatable")
        ->allow_extra_args(false);
    AddReportOptions(sub, options->report);
    sub->add_option("-o", options->output,
                    "Write the report to FILE (made under a temporary name and renamed when complete) instead of "
                    "standard output")
        ->type_name("FILE");
    sub->add_option("COMMAND", options->command, "The command and its arguments, after --")->required();
    sub->callback([&env, options] { env.exitCode = runTrace(env, *options); });
}

}  // namespace quorin::cli
