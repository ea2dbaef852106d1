#pragma once
// Notices on the user's desktop, each with at most one action that starts a program.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace quorin {

struct DesktopNotice {
    std::string summary;
    std::string body;
    std::string actionLabel;                 // empty: no action
    std::vector<std::string> actionCommand;  // an argument vector, never given to a shell
};

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Shows every notice. When one has an action, waits until each is chosen or closed, `stop`
    // says so, or `wait` has passed; the notices still shown then are taken back, so that no
    // action is left that nobody would run. NotFound when there is no desktop session to tell;
    // another failure, with the reason, when the desktop did not take the notices.
    virtual Status Notify(const std::vector<DesktopNotice>& notices, std::chrono::milliseconds wait,
                          const std::function<bool()>& stop) = 0;
};

}  // namespace quorin
