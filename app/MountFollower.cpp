#include "app/MountFollower.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include "app/frmMain.h"
#include "platform/qt/MountNotifier.h"

namespace quorin {

MountFollower::MountFollower(frmMain& window, MountNotifier& notifier) : QObject(&window), window_(window) {
    connect(&notifier, &MountNotifier::MountsChanged, this, &MountFollower::apply);
    // The window is idle again when its Stop button hides.
    if (auto* stop = window.findChild<QPushButton*>(QStringLiteral("cmdStop"))) stop->installEventFilter(this);
}

bool MountFollower::eventFilter(QObject* watched, QEvent* event) {
    // Queued: the hide happens inside SetIdle, which goes on with the list it has.
    if (watched->objectName() == QLatin1String("cmdStop") && event->type() == QEvent::Hide && pending_)
        QTimer::singleShot(0, this, &MountFollower::apply);
    return false;
}

void MountFollower::apply() {
    if (window_.IsBusy()) {
        pending_ = true;
        return;
    }
    pending_ = false;
    const char selected = window_.SelectedDriveLetter();
    window_.FillDrives();
    if (window_.SelectedDriveLetter() != selected) window_.RefreshSnapshots();
}

}  // namespace quorin
