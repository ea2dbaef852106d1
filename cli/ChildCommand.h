#pragma once
// A command run with the terminal quorin-cli was given, as a shell runs it.
#include <string>
#include <vector>

namespace quorin::cli {

// Runs `argv` (searched in PATH) with this program's standard input, output and error, and waits
// for it. Ctrl+C and Ctrl+\ reach the command alone: this program ignores them meanwhile; SIGTERM
// and SIGHUP sent to this program are passed on to the command, which decides. Returns the exit
// status as a shell gives it: the command's own, 128 + the signal that ended it, 127 when it was
// not found and 126 when it could not be run.
int RunChildCommand(const std::vector<std::string>& argv);

}  // namespace quorin::cli
