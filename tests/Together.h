#pragma once
// Runs pieces of a test at once, each in a forked child process, as separate programs would run.
// Each child's exit code is its answer.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace quorin::test {

// The exit code of each body in order, or -1 for a child that could not start or died from a signal.
inline std::vector<int> RunTogether(const std::vector<std::function<int()>>& bodies) {
    std::vector<pid_t> children;
    for (const auto& body : bodies) {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(body());
        children.push_back(child);
    }
    std::vector<int> codes;
    for (const pid_t child : children) {
        int status = 0;
        const bool exited = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status);
        codes.push_back(exited ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

}  // namespace quorin::test
