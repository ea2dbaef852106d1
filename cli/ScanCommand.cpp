// quorin-cli scan LETTER...: a SnapShot of each drive, as the Scan command takes it. Standard
// output gets only the display name of each new SnapShot; everything else goes to standard error.
// With --report, standard output gets instead, for each new SnapShot, what changed since the
// drive's previous one as JSON lines, and a summary line, for the journal of a scheduled scan.
// The scheduled scan with --report also tells the desktop of each drive that changed.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli/Commands.h"
#include "cli/CompareRun.h"
#include "cli/Interrupt.h"
#include "cli/ScanRun.h"
#include "config/ExclusionLists.h"
#include "config/ScheduledDrives.h"
#include "platform/AppFolder.h"

namespace quorin::cli {

namespace {

// How long a scheduled scan waits for a click on its notice before it ends: the user is most
// likely at the desk when it comes, and the timer's service must end.
constexpr std::chrono::minutes kNoticeWait{5};

// A new SnapShot that differs from the drive's previous one.
struct Changed {
    std::string drive;  // "C:"
    std::string older, newer;
    long long count = 0;
    std::string text;
};

// The window beside this program when it is there (an install puts both in one folder), else the
// one found on PATH.
std::string windowProgram() {
    std::error_code ec;
    const std::filesystem::path beside = ExecutableFolder() / "quorin";
    if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
    return "quorin";
}

// One notice a drive. The action names both SnapShots, so a SnapShot taken before the click does
// not change which comparison opens.
std::vector<DesktopNotice> noticesOf(const std::vector<Changed>& changed, DriveInfo& drives) {
    std::vector<DesktopNotice> notices;
    for (const Changed& c : changed) {
        const std::optional<Drive> drive = drives.GetDrive(c.drive);
        std::string where(1, c.drive[0]);
        if (drive && !drive->mountPoint.empty()) where += " (" + drive->mountPoint.string() + ")";
        notices.push_back(
            {"Quorin: " + std::to_string(c.count) + (c.count == 1 ? " change on " : " changes on ") + where,
             c.text,
             "Show report",
             {windowProgram(), "--compare", std::string(1, c.drive[0]), c.older, c.newer}});
    }
    return notices;
}

// The summary of one new SnapShot as a JSON line; `older` is empty for a drive's first SnapShot.
void printSummary(const std::string& drive, const std::string& older, const std::string& newer, const ChangeCounts& n,
                  const std::string& text) {
    std::cout << "{\"kind\": \"summary\", \"drive\": \"" << JsonEscape(drive)
              << "\", \"older\": " << (older.empty() ? std::string("null") : '"' + JsonEscape(older) + '"')
              << ", \"newer\": \"" << JsonEscape(newer) << "\", \"new\": " << n.added << ", \"deleted\": " << n.deleted
              << ", \"modified\": " << n.modified << ", \"moved\": " << n.moved << ", \"text\": \"" << JsonEscape(text)
              << "\"}\n";
}

// What changed since the drive's previous SnapShot, for each one made; the first failure's status,
// or 0.
int reportChanges(CliEnvironment& env, const SnapshotStore& store, const std::vector<std::string>& drives,
                  const ScanOutcome& outcome, std::vector<Changed>& changed) {
    std::vector<std::string> scanned;
    for (const std::string& drive : drives)
        if (std::find(outcome.notReady.begin(), outcome.notReady.end(), drive) == outcome.notReady.end())
            scanned.push_back(drive);
    int status = 0;
    bool stop = false;
    WorkContext work;
    work.stopFlag = &stop;
    work.yield = [&] {
        if (InterruptSignal() != 0) stop = true;
    };
    for (std::size_t i = 0; i < outcome.made.size() && i < scanned.size(); ++i) {
        const char letter = scanned[i][0];
        const std::string& made = outcome.made[i];
        const auto list = store.List(letter);
        if (!list) {
            Complain(list.message());
            if (status == 0) status = ExitStatus(list.status());
            continue;
        }
        std::string previous;
        for (const SnapshotEntry& e : list.value()) {
            if (e.displayName == made) break;
            previous = e.displayName;
        }
        if (previous.empty()) {
            printSummary(scanned[i], "", made, {}, scanned[i] + " first SnapShot (" + made + ")");
            continue;
        }
        const CompareArgs args{letter, previous, made, OutputFormat::JsonLines, PathForm::Stored, {}};
        std::ostringstream told;
        ChangeCounts found;
        const Status compared = RunCompare(args, {env.Settings(), store, work, std::cout, told, env.Owners(), &found});
        if (!compared) {
            std::cerr << told.str();
            if (status == 0) status = ExitStatus(compared, InterruptSignal());
            continue;
        }
        std::string text = told.str();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        printSummary(scanned[i], previous, made, found, text);
        const long long count = found.added + found.deleted + found.modified + found.moved;
        if (count > 0) changed.push_back({scanned[i], previous, made, count, text});
    }
    return status;
}

// No desktop session is nothing to tell; a desktop that did not take the notice is one line. The
// scan's outcome stands either way.
void notifyDesktop(CliEnvironment& env, const std::vector<Changed>& changed, DriveInfo& drives) {
    if (changed.empty() || InterruptSignal() != 0) return;
    const Status told =
        env.Notifier().Notify(noticesOf(changed, drives), kNoticeWait, [] { return InterruptSignal() != 0; });
    if (!told && told.code() != StatusCode::NotFound) Complain(told.message());
}

int runScan(CliEnvironment& env, const std::vector<std::string>& letters, bool report, bool notify,
            const std::vector<std::string>& fingerprint, bool rehash) {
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
    ScanChoices choices;
    choices.rehash = rehash;
    const std::vector<Drive> known = (*drives)->Drives();
    for (const std::string& folder : fingerprint) {
        const std::optional<std::string> entry = EntryFromTypedFolder(known, folder);
        if (!entry || entry->empty()) {
            Complain(folder + " is not a folder of any drive");
            return ExitStatus(StatusCode::BadRequest);
        }
        choices.fingerprintFolders.push_back(*entry);
    }
    Result<SnapshotStore> store = env.Store();
    if (!store) {
        Complain(store.message());
        return ExitStatus(store.status());
    }

    env.WriteFirstRunDefaults();
    const ScanOutcome outcome = ScanDrives(names, **drives, *store, env.Settings(), choices);
    int reported = 0;
    std::vector<Changed> changed;
    if (report)
        reported = reportChanges(env, *store, names, outcome, changed);
    else
        for (const std::string& made : outcome.made) std::cout << made << '\n';
    std::cout.flush();
    if (notify) notifyDesktop(env, changed, **drives);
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
    if (reported != 0) return reported;
    return ExitStatus(outcome.notReady.empty() ? StatusCode::Ok : StatusCode::NotReady);
}

}  // namespace

void RegisterScanCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("scan", "Take a SnapShot of each drive");
    auto letters = std::make_shared<std::vector<std::string>>();
    auto scheduled = std::make_shared<bool>(false);
    auto report = std::make_shared<bool>(false);
    auto fingerprint = std::make_shared<std::vector<std::string>>();
    auto rehash = std::make_shared<bool>(false);
    CLI::Option* given = sub->add_option("LETTER", *letters, "Drive letters, such as C D");
    sub->add_flag("--scheduled", *scheduled,
                  "The drives of the settings section Scheduled (drive1=C, drive2=D ...), "
                  "or C when it names none")
        ->excludes(given);
    sub->add_flag("--report", *report,
                  "Print, in place of the new SnapShots' names, what changed since each drive's previous "
                  "SnapShot as JSON lines (as compare --format jsonl) and a summary line of kind \"summary\"; "
                  "with --scheduled, a desktop notification for each drive that changed, whose action "
                  "\"Show report\" the command waits for up to 5 minutes");
    sub->add_option("--fingerprint", *fingerprint,
                    "Also fingerprint the files under DIR in this run (repeatable): a full path, such as /srv, "
                    "or a drive form, such as C:\\SRV")
        ->type_name("DIR")
        ->allow_extra_args(false);
    sub->add_flag("--rehash", *rehash,
                  "Read every fingerprinted file anew, rather than keep the previous SnapShot's fingerprint of a "
                  "file whose inode, size and times are unchanged");
    sub->callback([&env, letters, scheduled, report, fingerprint, rehash] {
        if (!*scheduled && letters->empty()) throw CLI::RequiredError("LETTER or --scheduled");
        env.exitCode = runScan(env, *scheduled ? ScheduledDrives(env.Settings()) : *letters, *report,
                               *scheduled && *report, *fingerprint, *rehash);
    });
}

}  // namespace quorin::cli
