#pragma once
// Keeps the main window's drive tabs and SnapShot list in step with the Data folder while it
// runs, so SnapShots that quorin-cli or the timer add or delete show without a restart. A scan
// writes its file under a temporary name and renames it, so a burst of changes is gathered into
// one refresh once the folder has been quiet for a moment; a change while the window is busy
// waits until it is idle again (cmdStop hides).
#include <QObject>
#include <QTimer>

#include "app/WhenIdle.h"

#include <filesystem>

namespace quorin {

class FolderNotifier;
class frmMain;

class DataFollower : public QObject {
public:
    static constexpr int kQuietMs = 300;

    DataFollower(frmMain& window, FolderNotifier& notifier, std::filesystem::path dataFolder);

private:
    void apply();

    frmMain& window_;
    FolderNotifier& notifier_;
    std::filesystem::path dataFolder_;
    QTimer quiet_;
    WhenIdle idle_;
};

}  // namespace quorin
