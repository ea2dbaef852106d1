/*
 * Checks how each StatusCode maps to a process exit status. A stop gives 130 unless a signal is
 * passed; with a signal it gives 128 plus that signal's number.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "cli/ExitStatus.h"

using namespace quorin;
using quorin::cli::ExitStatus;

TEST(ExitStatus, EachKindOfEndingHasItsStatus) {
    struct Case {
        StatusCode code;
        int exitStatus;
    };
    const Case cases[] = {
        {StatusCode::Ok, 0},          {StatusCode::Failed, 1},   {StatusCode::Io, 1},        {StatusCode::NoSpace, 1},
        {StatusCode::BadRequest, 2},  {StatusCode::NotFound, 2}, {StatusCode::NotReady, 2},  {StatusCode::Damaged, 3},
        {StatusCode::NewerFormat, 3}, {StatusCode::Busy, 4},     {StatusCode::Stopped, 130},
    };
    for (const Case& c : cases) EXPECT_EQ(ExitStatus(c.code), c.exitStatus) << static_cast<int>(c.code);
    // A stop by another signal tells which one, as a shell expects.
    EXPECT_EQ(ExitStatus(StatusCode::Stopped, SIGTERM), 128 + SIGTERM);
    // A failed Status maps by its code, so NoSpace gives 1.
    EXPECT_EQ(ExitStatus(Status::Fail(StatusCode::NoSpace, "full")), 1);
}
