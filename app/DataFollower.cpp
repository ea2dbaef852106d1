#include "app/DataFollower.h"

#include <QEvent>
#include <QPushButton>

#include <utility>

#include "app/frmMain.h"
#include "platform/qt/FolderNotifier.h"

namespace quorin {

DataFollower::DataFollower(frmMain& window, FolderNotifier& notifier, std::filesystem::path dataFolder)
    : QObject(&window), window_(window), notifier_(notifier), dataFolder_(std::move(dataFolder)) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    connect(&quiet_, &QTimer::timeout, this, &DataFollower::apply);
    connect(&notifier, &FolderNotifier::FolderChanged, &quiet_, qOverload<>(&QTimer::start));
    if (auto* stop = window.findChild<QPushButton*>(QStringLiteral("cmdStop"))) stop->installEventFilter(this);
    notifier_.Watch(dataFolder_);
}

bool DataFollower::eventFilter(QObject* watched, QEvent* event) {
    // Queued: the hide happens inside SetIdle, which goes on with the list it has.
    if (watched->objectName() == QLatin1String("cmdStop") && event->type() == QEvent::Hide && pending_)
        QTimer::singleShot(0, this, &DataFollower::apply);
    return false;
}

void DataFollower::apply() {
    if (window_.IsBusy()) {
        pending_ = true;
        return;
    }
    pending_ = false;
    // A drive folder made since may hold the only SnapShots of a drive that is not mounted.
    window_.FillDrives();
    window_.ReloadSnapshots();
}

}  // namespace quorin
