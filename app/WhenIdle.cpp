#include "app/WhenIdle.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <utility>

#include "app/frmMain.h"

namespace quorin {

WhenIdle::WhenIdle(frmMain& window, std::function<void()> action) : window_(window), action_(std::move(action)) {
    if (auto* stop = window.findChild<QPushButton*>(QStringLiteral("cmdStop"))) stop->installEventFilter(this);
}

void WhenIdle::Run() {
    if (window_.IsBusy()) {
        pending_ = true;
        return;
    }
    pending_ = false;
    action_();
}

bool WhenIdle::eventFilter(QObject* watched, QEvent* event) {
    // Queued: the hide happens inside SetIdle, which goes on with the list it has.
    if (watched->objectName() == QLatin1String("cmdStop") && event->type() == QEvent::Hide && pending_)
        QTimer::singleShot(0, this, &WhenIdle::Run);
    return false;
}

}  // namespace quorin
