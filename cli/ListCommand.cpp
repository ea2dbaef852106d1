// quorin-cli list [--long] LETTER: the drive's SnapShots, oldest first: display name, a tab, the
// comment; --long adds counts and the file's size, and a total line (cli/ListLong.h).
#include <filesystem>
#include <iostream>

#include "cli/Commands.h"
#include "cli/DriveSnapshots.h"
#include "cli/ListLong.h"
#include "platform/VisibleText.h"

namespace quorin::cli {

void RegisterListCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("list", "List the SnapShots of a drive, oldest first");
    auto letter = std::make_shared<std::string>();
    auto longList = std::make_shared<bool>(false);
    sub->add_option("LETTER", *letter, "Drive letter, such as C")->required();
    sub->add_flag("--long", *longList,
                  "Add files, folders, size on disk in bytes, before the comment, and end with the line "
                  "\"Total: N SnapShots, F files, B bytes\"");
    sub->callback([&env, letter, longList] {
        Result<DriveSnapshots> drive = OpenDriveSnapshots(env, *letter);
        if (!drive) {
            Complain(drive.message());
            env.exitCode = ExitStatus(drive.status());
            return;
        }
        const SnapshotStore& store = drive->store;
        const char l = drive->letter;
        LongListTotal total;
        // A drive never scanned has nothing to list; asking, as the shell's completion does, makes
        // no folder.
        std::error_code ec;
        if (!std::filesystem::exists(store.DriveFolder(l), ec) && !ec) {
            if (*longList) std::cout << LongListTotalLine(total) << '\n';
            return;
        }
        const auto list = store.List(l);
        if (!list) {
            Complain(list.message());
            env.exitCode = ExitStatus(list.status());
            return;
        }
        for (const SnapshotEntry& e : list.value()) {
            if (!*longList) {
                std::cout << VisibleText(e.displayName) << '\t' << VisibleText(e.comment) << '\n';
                continue;
            }
            Status problem = Status::Ok();
            std::cout << LongListLine(store, l, e, problem, total) << '\n';
            if (!problem) {
                Complain(problem.message());
                env.exitCode = ExitStatus(problem);
            }
        }
        if (*longList) std::cout << LongListTotalLine(total) << '\n';
    });
}

}  // namespace quorin::cli
