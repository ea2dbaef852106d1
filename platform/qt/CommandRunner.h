#pragma once
// Runs another program and waits for it: an argument vector, never a shell line, so no word of
// it is read as anything but itself.
#include <memory>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace quorin {

struct CommandOutcome {
    int exitStatus = 0;  // as the program gave it; 128 + N when signal N ended it
    std::string output;  // what it wrote, standard error after standard output
};

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // `arguments[0]` is the program, looked up on PATH. NotFound when it can't be started, Failed
    // when it does not end within a while (it is then ended).
    virtual Result<CommandOutcome> Run(const std::vector<std::string>& arguments) = 0;
};

std::unique_ptr<CommandRunner> MakeCommandRunner();

}  // namespace quorin
