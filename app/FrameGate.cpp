/*
 * Paces a show callback to one call per frame, using a single-shot timer for the rest of the
 * frame.
 */
#include "app/FrameGate.h"

namespace quorin {

FrameGate::FrameGate(std::function<void()> show, std::chrono::milliseconds frame, QObject* parent)
    : QObject(parent), show_(std::move(show)), frame_(frame) {
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, &FrameGate::show);
}

void FrameGate::Changed() {
    // A show is already scheduled, and it will pick up the newest value.
    if (later_.isActive()) return;
    // Never shown counts as a frame old, so the first change shows at once; with a 16 ms frame
    // shown 5 ms ago, the timer waits 11 ms.
    const std::chrono::milliseconds since(sinceShown_.isValid() ? sinceShown_.elapsed() : frame_.count());
    if (since >= frame_)
        show();
    else
        later_.start(frame_ - since);
}

void FrameGate::ShowNow() {
    later_.stop();
    show();
}

void FrameGate::show() {
    show_();
    sinceShown_.start();
}

}  // namespace quorin
