#include "cli/Interrupt.h"

#include <csignal>

namespace quorin::cli {

namespace {

volatile std::sig_atomic_t caught = 0;

// A second Ctrl+C ends the program at once, for a user who will not wait for the last flush to
// disk; that leaves at most a ".tmp" file, which nothing lists or compares. A reader that went away
// (`| head`) stops the run as Ctrl+C does, and the writes that follow fail instead of ending the
// program before it removes its files.
void onSignal(int signal) {
    if (caught == 0) caught = signal;
    std::signal(signal, signal == SIGPIPE ? SIG_IGN : SIG_DFL);
}

}  // namespace

void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGPIPE, &action, nullptr);
}

int InterruptSignal() { return caught; }

}  // namespace quorin::cli
