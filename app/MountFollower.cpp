/*
 * Refills the main window's drives when mounts change, run through WhenIdle so a busy window takes
 * the change only once it is idle.
 */
#include "app/MountFollower.h"

#include "app/frmMain.h"
#include "platform/qt/MountNotifier.h"

namespace quorin {

MountFollower::MountFollower(frmMain& window, MountNotifier& notifier)
    : QObject(&window), window_(window), idle_(window, [this] { apply(); }) {
    connect(&notifier, &MountNotifier::MountsChanged, &idle_, &WhenIdle::Run);
}

void MountFollower::apply() {
    const char selected = window_.SelectedDriveLetter();
    window_.FillDrives();
    // FillDrives blocks the tab signals, so a selection moved by the refill must refresh the
    // SnapShot list here.
    if (window_.SelectedDriveLetter() != selected) window_.RefreshSnapshots();
}

}  // namespace quorin
