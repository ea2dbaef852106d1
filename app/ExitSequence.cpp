#include "app/ExitSequence.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace quorin {

namespace {

QTimer* timer(QObject* parent, const char* name, int intervalMs) {
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(intervalMs);
    return t;
}

}  // namespace

ExitSequence::ExitSequence(QWidget& window, bool& stopFlag, std::function<bool()> busy,
                           std::function<void()> closingSteps)
    : QObject(&window),
      window_(window),
      stopFlag_(stopFlag),
      busy_(std::move(busy)),
      closingSteps_(std::move(closingSteps)),
      programEnd_([] { std::_Exit(0); }),
      tmrExit_(timer(this, "tmrExit", 100)),
      tmrEND_(timer(this, "tmrEND", 1000)) {
    setObjectName(QStringLiteral("ExitSequence"));
    connect(tmrExit_, &QTimer::timeout, this, &ExitSequence::OnExitTick);
    connect(tmrEND_, &QTimer::timeout, this, &ExitSequence::OnEndTick);
}

void ExitSequence::Exit() {
    if (busy_()) {
        // The work winds down at its next test of the stop flag and goes idle; tmrEND ends the
        // program a second from now if it doesn't.
        stopFlag_ = true;
        // A second Exit must not postpone the end: a running timer keeps its first deadline.
        if (!tmrExit_->isActive()) tmrExit_->start();
        if (!tmrEND_->isActive()) tmrEND_->start();
        return;
    }
    CloseAllAndEnd();
}

void ExitSequence::OnExitTick() {
    if (stopFlag_) return;
    CloseAllAndEnd();
}

void ExitSequence::OnEndTick() {
    StopTimers();
    End();
}

void ExitSequence::CloseAllAndEnd() {
    StopTimers();
    closing_ = true;
    // The other windows first, each through its own closing steps (the report removes its result).
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (window != &window_ && window->isVisible() && !qobject_cast<QMenu*>(window)) window->close();
    window_.close();
    closingSteps_();
    End();
}

void ExitSequence::StopTimers() {
    tmrExit_->stop();
    tmrEND_->stop();
}

void ExitSequence::End() {
    if (programEnd_) programEnd_();
}

}  // namespace quorin
