#pragma once
// A command run with the terminal quorin-cli was given, as a shell runs it.
#include <string>
#include <vector>

namespace quorin::cli {

struct ChildExit {
    // As a shell gives it: the command's own, 128 + the signal that ended it, 127 when it was not
    // found and 126 when it could not be run.
    int status = 0;
    // False when the command never ran (not found, not runnable, no process for it): a command
    // that ran may exit 126 or 127 itself.
    bool started = true;
};

// Runs `argv` (searched in PATH) with this program's standard input, output and error (its output
// to this program's standard error when `outputToError`), and waits for it. Ctrl+C and
// Ctrl+\ reach the command alone: this program ignores them meanwhile; SIGTERM and SIGHUP sent to
// this program are passed on to the command, which decides.
ChildExit RunChildCommand(const std::vector<std::string>& argv, bool outputToError = false);

}  // namespace quorin::cli
