#pragma once
// The one table from the kind of an ending to quorin-cli's exit status.
#include "platform/Result.h"

namespace quorin::cli {

// 0 done; 1 failed (I/O, a full disk, anything else); 2 a request that can't be met (a bad option,
// an unknown or not-ready drive, a missing SnapShot); 3 a damaged SnapShot or one of a newer
// format; 4 a file held by another run; 128 + the signal (130 for Ctrl+C) when stopped.
// `compare --exit-code` when the comparison found new, deleted, modified or moved files.
inline constexpr int kChangesFound = 5;

int ExitStatus(StatusCode code, int signal = 0);
inline int ExitStatus(const Status& status, int signal = 0) { return ExitStatus(status.code(), signal); }

}  // namespace quorin::cli
