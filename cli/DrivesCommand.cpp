// quorin-cli drives: one line per drive, tab-separated: letter, mount point, type code, 1 or 0 for
// ready, volume name.
#include <iostream>

#include "cli/Commands.h"

namespace quorin::cli {

void RegisterDrivesCommand(CLI::App& app, CliEnvironment& env) {
    CLI::App* sub = app.add_subcommand("drives", "List the drives");
    sub->callback([&env] {
        Result<DriveInfo*> drives = env.Drives();
        if (!drives) {
            Complain(drives.message());
            env.exitCode = ExitStatus(drives.status());
            return;
        }
        for (const Drive& d : (*drives)->Drives())
            std::cout << d.letter << '\t' << d.mountPoint.string() << '\t' << d.type << '\t' << (d.ready ? 1 : 0)
                      << '\t' << d.volumeName << '\n';
    });
}

}  // namespace quorin::cli
