#include "app/DataFollower.h"

#include <utility>

#include "app/frmMain.h"
#include "platform/qt/FolderNotifier.h"

namespace quorin {

DataFollower::DataFollower(frmMain& window, FolderNotifier& notifier, std::filesystem::path dataFolder)
    : QObject(&window), window_(window), notifier_(notifier), dataFolder_(std::move(dataFolder)), idle_(window, [this] {
          apply();
      }) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    connect(&quiet_, &QTimer::timeout, &idle_, &WhenIdle::Run);
    connect(&notifier, &FolderNotifier::FolderChanged, &quiet_, qOverload<>(&QTimer::start));
    notifier_.Watch(dataFolder_);
}

void DataFollower::apply() {
    // A drive folder made since may hold the only SnapShots of a drive that is not mounted.
    window_.FillDrives();
    window_.ReloadSnapshots();
}

}  // namespace quorin
