#pragma once
// What long work (a scan, a comparison) gets from its caller: the stop request, the yield that
// lets the window process its events, and a sink for the status line. Everything runs on the
// caller's thread; the work tests the stop flag right after its yields.
#include <functional>
#include <string_view>

namespace quorin {

struct WorkContext {
    const bool* stopFlag = nullptr;                // StopFlag, owned by the caller
    std::function<void()> yield;                   // let the window process pending events
    std::function<void(std::string_view)> status;  // the status line (lblStatus)

    bool stopRequested() const { return stopFlag && *stopFlag; }
    void doYield() const {
        if (yield) yield();
    }
};

}  // namespace quorin
