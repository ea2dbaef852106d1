#pragma once
// How the main window ends the program. Idle: every other window closes through its own closing
// steps, then the main window, then the program ends. Busy: the work is asked to stop; tmrExit
// ends the program in that order once the work has wound down, and tmrEND ends it on the spot a
// second after Exit if the work never does.
#include <QObject>

#include <functional>

class QTimer;
class QWidget;

namespace quorin {

class ExitSequence : public QObject {
public:
    // `busy` tells whether work runs; `closingSteps` are the main window's own, which it runs once.
    ExitSequence(QWidget& window, bool& stopFlag, std::function<bool()> busy, std::function<void()> closingSteps);

    // The Exit command.
    void Exit();
    // Whether the windows are being closed in order, so the main window's close is the sequence's own.
    bool closing() const { return closing_; }
    // Seam: how the program ends (default: the process ends on the spot).
    void setProgramEnd(std::function<void()> end) { programEnd_ = std::move(end); }

private:
    void OnExitTick();
    void OnEndTick();
    void CloseAllAndEnd();
    void StopTimers();
    void End();

    QWidget& window_;
    bool& stopFlag_;
    std::function<bool()> busy_;
    std::function<void()> closingSteps_;
    std::function<void()> programEnd_;
    QTimer* tmrExit_ = nullptr;
    QTimer* tmrEND_ = nullptr;
    bool closing_ = false;
};

}  // namespace quorin
