#include "cli/Interrupt.h"

#include <csignal>

namespace quorin::cli {

namespace {

volatile std::sig_atomic_t caught = 0;

void onSignal(int signal) { caught = signal; }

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
