#include "cli/Interrupt.h"

#include <csignal>

namespace quorin::cli {

namespace {

volatile std::sig_atomic_t caught = 0;

// A second Ctrl+C ends the program at once, for a user who will not wait for the last flush to
// disk; that leaves at most a ".tmp" file, which nothing lists or compares.
void onSignal(int signal) {
    caught = signal;
    std::signal(signal, SIG_DFL);
}

}  // namespace

void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int InterruptSignal() { return caught; }

}  // namespace quorin::cli
