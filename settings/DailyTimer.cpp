/*
 * Reads and switches the daily timer through systemctl's user manager. Each answer is judged by
 * its exit status first, then by its trimmed printed text. A failed Run means systemctl itself
 * could not be started. A nonzero exit is sorted into Off or Unavailable by matching known phrases
 * in the output.
 */
#include "settings/DailyTimer.h"

#include <string_view>
#include <vector>

namespace quorin {

namespace {

// Strips spaces, tabs, CR and LF at both ends, so "  enabled\n" becomes "enabled"; text that is
// all whitespace gives "".
std::string trimmed(std::string text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

TimerReading ReadDailyTimer(CommandRunner& commands) {
    const Result<CommandOutcome> asked = commands.Run({"systemctl", "--user", "is-enabled", kDailyTimerUnit});
    if (!asked) return {TimerState::Unavailable, "systemctl could not be run (" + asked.message() + ")"};
    const std::string said = trimmed(asked->output);
    // Exit status 0 counts as on whatever was printed.
    if (asked->exitStatus == 0) return {TimerState::On, {}};
    if (said == "disabled") return {TimerState::Off, {}};
    // No systemd as the init system, or no user manager to ask (a container, a session without one).
    if (contains(said, "Failed to connect") || contains(said, "not been booted with systemd") ||
        contains(said, "No medium found"))
        return {TimerState::Unavailable, "systemd is not running here (" + said + ")"};
    // Either the bare state "not-found" or a message naming a missing file means the unit is not
    // installed.
    if (said == "not-found" || contains(said, "No such file"))
        return {TimerState::Unavailable, std::string("the timer ") + kDailyTimerUnit + " is not installed"};
    // Masked and other states: turning it on says why it can't be.
    return {TimerState::Off, {}};
}

Status SwitchDailyTimer(CommandRunner& commands, bool on) {
    const Result<CommandOutcome> ran =
        commands.Run({"systemctl", "--user", on ? "enable" : "disable", "--now", kDailyTimerUnit});
    if (!ran) return ran.status();
    // The failure carries systemctl's trimmed output or, when it printed nothing, its exit status,
    // such as "systemctl ended with status 1".
    if (ran->exitStatus != 0) {
        const std::string said = trimmed(ran->output);
        return Status::Fail(StatusCode::Failed,
                            said.empty() ? "systemctl ended with status " + std::to_string(ran->exitStatus) : said);
    }
    return Status::Ok();
}

}  // namespace quorin
