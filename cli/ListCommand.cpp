// quorin-cli list [--long] LETTER: the drive's SnapShots, oldest first: display name, a tab, the
// comment; --long adds counts and the file's size (cli/ListLong.h).
#include <iostream>

#include "cli/Commands.h"
#include "cli/ListLong.h"
#include "compare/TerminalText.h"

namespace quorin::cli {

void RegisterListCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("list", "List the SnapShots of a drive, oldest first");
    auto letter = std::make_shared<std::string>();
    auto longList = std::make_shared<bool>(false);
    sub->add_option("LETTER", *letter, "Drive letter, such as C")->required();
    sub->add_flag("--long", *longList, "Add files, folders, size on disk in bytes, before the comment");
    sub->callback([&env, letter, longList] {
        const std::optional<char> l = CliEnvironment::ParseLetter(*letter);
        if (!l) {
            Complain("\"" + *letter + "\" is not a drive letter");
            env.exitCode = ExitStatus(StatusCode::BadRequest);
            return;
        }
        Result<DriveInfo*> drives = env.Drives();
        if (!drives) {
            Complain(drives.message());
            env.exitCode = ExitStatus(StatusCode::BadRequest);
            return;
        }
        Result<SnapshotStore> store = env.Store();
        if (!store) {
            Complain(store.message());
            env.exitCode = ExitStatus(store.status());
            return;
        }
        // A drive that is not mounted now keeps its SnapShots; only a letter with neither is unknown,
        // and listing it must not leave an empty folder behind.
        const std::string name = std::string(1, *l) + ":";
        std::error_code ec;
        if (!(*drives)->GetDrive(name) && !std::filesystem::is_directory(store->DriveFolder(*l), ec)) {
            Complain("Drive " + name + " is unknown");
            env.exitCode = ExitStatus(StatusCode::BadRequest);
            return;
        }
        for (const SnapshotEntry& e : store->List(*l)) {
            if (!*longList) {
                std::cout << TerminalText(e.displayName) << '\t' << TerminalText(e.comment) << '\n';
                continue;
            }
            Status problem = Status::Ok();
            std::cout << LongListLine(*store, *l, e, problem) << '\n';
            if (!problem) {
                Complain(problem.message());
                env.exitCode = ExitStatus(problem);
            }
        }
    });
}

}  // namespace quorin::cli
