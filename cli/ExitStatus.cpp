/*
 * Maps the kind of a Status to quorin-cli's exit status, following the table in the header.
 */
#include "cli/ExitStatus.h"

#include <csignal>

namespace quorin::cli {

int ExitStatus(StatusCode code, int signal) {
    switch (code) {
        case StatusCode::Ok:
            return 0;
        case StatusCode::Failed:
        case StatusCode::Io:
        case StatusCode::NoSpace:
            return 1;
        case StatusCode::BadRequest:
        case StatusCode::NotFound:
        case StatusCode::NotReady:
            return 2;
        case StatusCode::Damaged:
        case StatusCode::NewerFormat:
            return 3;
        case StatusCode::Busy:
            return 4;
        case StatusCode::Stopped:
            // With no signal given, SIGINT's number is used, so a plain stop ends with 130.
            return 128 + (signal != 0 ? signal : SIGINT);
    }
    // Reached only for a code value outside the listed cases.
    return 1;
}

}  // namespace quorin::cli
