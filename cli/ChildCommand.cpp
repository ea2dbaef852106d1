#include "cli/ChildCommand.h"

#include <fcntl.h>
#include <pthread.h>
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

// The command being waited for; 0 when there is none, so nothing is sent to a pid that may have
// been given to another process since.
volatile std::sig_atomic_t runningCommand = 0;

void passOn(int signal) {
    const int saved = errno;
    if (runningCommand > 0) ::kill(runningCommand, signal);
    errno = saved;
}

// A signal sent to this program alone (a kill, a service manager, a closed terminal) is the
// command's, as Ctrl+C is: otherwise the command would run on unwatched. One that was ignored
// when the program started stays ignored, for the command too (nohup).
class PassedOnSignal {
public:
    explicit PassedOnSignal(int signal) : signal_(signal) {
        struct sigaction now {};
        sigaction(signal_, nullptr, &now);
        if (now.sa_handler == SIG_IGN) return;
        struct sigaction forward {};
        forward.sa_handler = passOn;
        forward.sa_flags = SA_RESTART;
        sigemptyset(&forward.sa_mask);
        installed_ = sigaction(signal_, &forward, &saved_) == 0;
    }
    ~PassedOnSignal() {
        if (installed_) sigaction(signal_, &saved_, nullptr);
    }
    PassedOnSignal(const PassedOnSignal&) = delete;
    PassedOnSignal& operator=(const PassedOnSignal&) = delete;

    // In the child before exec: the usual handling again.
    void Default() const {
        if (installed_) std::signal(signal_, SIG_DFL);
    }

private:
    int signal_;
    bool installed_ = false;
    struct sigaction saved_ {};
};

}  // namespace

ChildExit RunChildCommand(const std::vector<std::string>& argv, bool outputToError) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const IgnoredSignal interrupt(SIGINT), quit(SIGQUIT);
    // Held back while the handlers change hands: one that arrives before the command's pid is
    // known still reaches it, and one that arrives after it ended is this program's own again.
    sigset_t held, before;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &held, &before);
    // The child writes here only when exec failed; a successful exec closes it unwritten.
    int execFailed[2] = {-1, -1};
    if (::pipe2(execFailed, O_CLOEXEC) != 0) execFailed[0] = execFailed[1] = -1;
    pid_t pid = -1;
    int error = 0;
    {
        const PassedOnSignal terminate(SIGTERM), hangUp(SIGHUP);
        pid = ::fork();
        error = errno;
        if (pid == 0) {
            // An ignored signal would stay ignored across exec; the command gets the usual handling.
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGQUIT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
            hangUp.Default();
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
            if (outputToError) ::dup2(STDERR_FILENO, STDOUT_FILENO);
            ::execvp(args.front(), args.data());
            const int failed = errno;
            if (execFailed[1] >= 0) (void)!::write(execFailed[1], &failed, sizeof failed);
            const std::string message = "quorin-cli: can't run " + argv.front() + ": " + std::strerror(failed) + "\n";
            (void)!::write(STDERR_FILENO, message.data(), message.size());
            ::_exit(failed == ENOENT ? 127 : 126);
        }
        if (pid > 0) {
            runningCommand = pid;
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
            // Waited for without reaping: until it is reaped its pid can't be reused, so a signal
            // passed on meanwhile reaches the command or nobody.
            siginfo_t ended{};
            while (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {}
            pthread_sigmask(SIG_BLOCK, &held, nullptr);
            runningCommand = 0;
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (execFailed[1] >= 0) ::close(execFailed[1]);
    if (pid < 0) {
        if (execFailed[0] >= 0) ::close(execFailed[0]);
        const std::string message = "quorin-cli: can't start " + argv.front() + ": " + std::strerror(error) + "\n";
        (void)!::write(STDERR_FILENO, message.data(), message.size());
        return {126, false};
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            status = -1;
            break;
        }
    }
    // The child has ended, so what it wrote is there and the read never waits.
    bool started = true;
    if (execFailed[0] >= 0) {
        int failed = 0;
        ssize_t got = 0;
        while ((got = ::read(execFailed[0], &failed, sizeof failed)) < 0 && errno == EINTR) {}
        started = got <= 0;
        ::close(execFailed[0]);
    }
    if (status == -1) return {126, started};
    if (WIFEXITED(status)) return {WEXITSTATUS(status), started};
    if (WIFSIGNALED(status)) return {128 + WTERMSIG(status), started};
    return {126, started};
}

}  // namespace quorin::cli
