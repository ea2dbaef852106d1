#include "cli/ChildCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace quorin::cli {

namespace {

// Ignores a signal while alive, then puts back what was there.
class IgnoredSignal {
public:
    explicit IgnoredSignal(int signal) : signal_(signal) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(signal_, &ignore, &saved_);
    }
    ~IgnoredSignal() { sigaction(signal_, &saved_, nullptr); }
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;

private:
    int signal_;
    struct sigaction saved_ {};
};

}  // namespace

int RunChildCommand(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const IgnoredSignal interrupt(SIGINT), quit(SIGQUIT);
    const pid_t pid = ::fork();
    if (pid < 0) {
        const std::string message = "quorin-cli: can't start " + argv.front() + ": " + std::strerror(errno) + "\n";
        (void)!::write(STDERR_FILENO, message.data(), message.size());
        return 126;
    }
    if (pid == 0) {
        // An ignored signal would stay ignored across exec; the command gets the usual handling.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGQUIT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        ::execvp(args.front(), args.data());
        const int error = errno;
        const std::string message = "quorin-cli: can't run " + argv.front() + ": " + std::strerror(error) + "\n";
        (void)!::write(STDERR_FILENO, message.data(), message.size());
        ::_exit(error == ENOENT ? 127 : 126);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 126;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 126;
}

}  // namespace quorin::cli
