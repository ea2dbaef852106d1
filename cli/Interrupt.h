#pragma once
// Ctrl+C (and SIGTERM, and SIGPIPE when the reader of the output is gone) as the Stop command:
// the handler only notes the signal; the scan copies it into its stop flag at its yields.
namespace quorin::cli {

// Installs the handlers for the rest of the run.
void CatchInterrupts();
// The signal that arrived, or 0.
int InterruptSignal();

}  // namespace quorin::cli
