// quorin-cli delete LETTER SNAPSHOT... and prune: SnapShots deleted as the window's Delete deletes
// them (the .mdb, then its comment), under the drive's lock. Standard output gets the display name
// of each deleted SnapShot. prune passes over a SnapShot with a comment: the comment is how a user
// marks a baseline.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "cli/Commands.h"
#include "cli/DriveSnapshots.h"
#include "cli/SnapshotNames.h"
#include "config/ScheduledDrives.h"
#include "store/DriveLock.h"

namespace quorin::cli {

namespace {

Status deleteAll(const SnapshotStore& store, char letter, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (Status deleted = store.Delete(letter, name); !deleted) return deleted;
        std::cout << name << '\n';
    }
    return Status::Ok();
}

Status runDelete(CliEnvironment& env, const std::string& letterText, const std::vector<std::string>& given) {
    Result<DriveSnapshots> drive = OpenDriveSnapshots(env, letterText);
    if (!drive) return drive.status();
    auto lock = LockDrive(drive->store, drive->letter);
    if (!lock) return lock.status();
    // Every name is resolved before the first deletion, so positions mean the list the user saw
    // and a wrong name deletes nothing.
    const auto list = drive->store.List(drive->letter);
    if (!list) return list.status();
    std::vector<std::string> names;
    for (const std::string& g : given) {
        Result<std::string> name = ResolveSnapshotName(list.value(), g, drive->letter);
        if (!name) return name.status();
        if (std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(*name);
    }
    return deleteAll(drive->store, drive->letter, names);
}

struct PruneOptions {
    std::string letter;
    long long keep = 0;  // signed, so that a negative count is refused rather than read as a huge one
    bool scheduled = false;
    bool includeCommented = false;
};

// Deletes the oldest SnapShots of a drive beyond the newest `keep`, those with a comment only when
// asked. The commented ones kept still count as older: the newest `keep` stay the newest.
Status pruneDrive(const SnapshotStore& store, char letter, const PruneOptions& options) {
    auto lock = LockDrive(store, letter);
    if (!lock) return lock.status();
    const auto list = store.List(letter);
    if (!list) return list.status();
    std::vector<std::string> names;
    std::size_t commented = 0;
    const auto keep = static_cast<std::size_t>(options.keep);
    for (std::size_t i = 0; i + keep < list->size(); ++i) {
        const SnapshotEntry& entry = list.value()[i];
        if (!entry.comment.empty() && !options.includeCommented) {
            ++commented;
            continue;
        }
        names.push_back(entry.displayName);
    }
    if (commented > 0)
        Complain(std::string(1, letter) + ": kept " + std::to_string(commented) +
                 (commented == 1 ? " older SnapShot" : " older SnapShots") +
                 " with a comment; --include-commented deletes them too");
    return deleteAll(store, letter, names);
}

Status runPrune(CliEnvironment& env, const PruneOptions& options) {
    if (!options.scheduled) {
        Result<DriveSnapshots> drive = OpenDriveSnapshots(env, options.letter);
        if (!drive) return drive.status();
        return pruneDrive(drive->store, drive->letter, options);
    }
    Result<SnapshotStore> store = env.Store();
    if (!store) return store.status();
    // A scheduled drive with no SnapShots yet has nothing to prune; the others are still pruned
    // when one fails, and the first failure is the run's.
    Status end = Status::Ok();
    for (const std::string& text : ScheduledDrives(env.Settings())) {
        const std::optional<char> letter = CliEnvironment::ParseLetter(text);
        std::error_code ec;
        if (!letter || !std::filesystem::is_directory(store->DriveFolder(*letter), ec)) continue;
        if (Status pruned = pruneDrive(*store, *letter, options); !pruned) {
            Complain(pruned.message());
            if (end) end = pruned;
        }
    }
    return end ? end : Status::Fail(end.code(), "");
}

void finish(CliEnvironment& env, const Status& done) {
    if (!done && !done.message().empty()) Complain(done.message());
    env.exitCode = ExitStatus(done);
}

}  // namespace

void RegisterDeleteCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("delete", "Delete SnapShots of a drive, with their comments");
    auto letter = std::make_shared<std::string>();
    auto names = std::make_shared<std::vector<std::string>>();
    sub->add_option("LETTER", *letter, "Drive letter, such as C")->required();
    sub->add_option("SNAPSHOT", *names, "SnapShots: display names, latest, previous, or positions")
        ->required()
        ->check(SnapshotNumber());
    sub->callback([&env, letter, names] { finish(env, runDelete(env, *letter, *names)); });
}

void RegisterPruneCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand(
        "prune",
        "Delete the oldest SnapShots of a drive beyond the newest N, but those with a comment, and print the name "
        "of each deleted");
    auto options = std::make_shared<PruneOptions>();
    CLI::Option* given = sub->add_option("LETTER", options->letter, "Drive letter, such as C");
    sub->add_option("--keep", options->keep, "How many of the newest SnapShots to keep, at least 1")->required();
    sub->add_flag("--scheduled", options->scheduled,
                  "The drives of the settings section Scheduled, as scan --scheduled")
        ->excludes(given);
    sub->add_flag("--include-commented", options->includeCommented,
                  "Delete the older SnapShots that have a comment too");
    sub->callback([&env, options] {
        if (!options->scheduled && options->letter.empty()) throw CLI::RequiredError("LETTER or --scheduled");
        if (options->keep < 1)
            throw CLI::ValidationError("--keep", "N is at least 1: the newest SnapShot is always kept");
        finish(env, runPrune(env, *options));
    });
}

}  // namespace quorin::cli
