// quorin-cli list LETTER: the drive's SnapShots, oldest first: display name, a tab, the comment.
#include <iostream>

#include "cli/Commands.h"

namespace quorin::cli {

void RegisterListCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("list", "List the SnapShots of a drive, oldest first");
    auto letter = std::make_shared<std::string>();
    sub->add_option("LETTER", *letter, "Drive letter, such as C")->required();
    sub->callback([&env, letter] {
        const std::optional<char> l = CliEnvironment::ParseLetter(*letter);
        if (!l) {
            Complain("\"" + *letter + "\" is not a drive letter");
            env.exitCode = ExitStatus(StatusCode::BadRequest);
            return;
        }
        Result<SnapshotStore> store = env.Store();
        if (!store) {
            Complain(store.message());
            env.exitCode = ExitStatus(store.status());
            return;
        }
        for (const SnapshotEntry& e : store->List(*l)) std::cout << e.displayName << '\t' << e.comment << '\n';
    });
}

}  // namespace quorin::cli
