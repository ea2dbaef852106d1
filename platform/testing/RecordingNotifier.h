#pragma once
// Test double of the desktop notifier: keeps what it was asked to show and answers as told.
#include <vector>

#include "platform/DesktopNotifier.h"

namespace quorin {

class RecordingNotifier : public DesktopNotifier {
public:
    Status Notify(const std::vector<DesktopNotice>& notices, std::chrono::milliseconds wait,
                  const std::function<bool()>&) override {
        sent.insert(sent.end(), notices.begin(), notices.end());
        waited = wait;
        ++calls;
        return answer;
    }

    std::vector<DesktopNotice> sent;
    std::chrono::milliseconds waited{0};
    int calls = 0;
    Status answer = Status::Ok();
};

}  // namespace quorin
