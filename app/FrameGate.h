#pragma once
// Paces how often the window shows a value that long work changes thousands of times a second.
// A change is shown at once when the last one shown is a frame old; otherwise it is shown once
// the frame is over, during a later yield, with whatever is newest by then. Drawing more often
// than the screen can show costs the work its time and shows the user nothing more.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace quorin {

class FrameGate : public QObject {
public:
    // One frame of a 60 Hz screen.
    static constexpr std::chrono::milliseconds kFrame{16};

    explicit FrameGate(std::function<void()> show, std::chrono::milliseconds frame = kFrame, QObject* parent = nullptr);

    // There is something new to show.
    void Changed();
    // Shows at once and leaves nothing for later.
    void ShowNow();

private:
    void show();

    std::function<void()> show_;
    std::chrono::milliseconds frame_;
    QElapsedTimer sinceShown_;
    QTimer later_;
};

}  // namespace quorin
