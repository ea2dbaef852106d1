#include "cli/Interrupt.h"

#include <csignal>

namespace quorin::cli {

namespace {

volatile std::sig_atomic_t caught = 0;

// A second Ctrl+C ends the program at once (during the final index build, say); that leaves at
// most the ".tmp" file, which nothing lists and the next scan of that moment replaces.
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
