#pragma once
// Runs a piece of a test in a child process with the rights of nobody when the tests run as root,
// so "permission denied" paths are exercised on CI too. The child's exit code is the answer.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace quorin::test {

inline constexpr int kNobody = 65534;

// Only root can take another user's rights; anyone else is unprivileged already and goes on as
// itself, which meets the same "permission denied" paths.
inline bool RunsAsRoot() { return ::geteuid() == 0; }

// In a forked child: gives up root's groups and ids for nobody's. False when that fails; as anyone
// but root it changes nothing and succeeds.
inline bool DropToNobody() {
    if (!RunsAsRoot()) return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// Returns the body's exit code (0..255), or -1 when the child could not drop its rights or died
// from a signal. Folders the child must reach have to be open to others (0755).
inline int RunUnprivileged(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (!DropToNobody()) ::_exit(255);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}

}  // namespace quorin::test
