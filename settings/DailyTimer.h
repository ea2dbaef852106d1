#pragma once
// The daily SnapShot's systemd user timer (installed with the program, not enabled): whether it
// is on, and turning it on or off through systemctl.
#include <string>

#include "platform/Result.h"
#include "platform/qt/CommandRunner.h"

namespace quorin {

inline constexpr const char* kDailyTimerUnit = "quorin-scan.timer";

enum class TimerState { On, Off, Unavailable };

struct TimerReading {
    TimerState state = TimerState::Unavailable;
    std::string reason;  // why it can't be switched here, for Unavailable
};

TimerReading ReadDailyTimer(CommandRunner& commands);
// `systemctl --user enable --now` or `disable --now`; a failure carries what systemctl said.
Status SwitchDailyTimer(CommandRunner& commands, bool on);

}  // namespace quorin
