#pragma once
// Keeps the main window's drive rows and tabs in step with the mount table while it runs. A scan
// or a comparison must not have the drive list change under it, so a change while the window is
// busy is applied as soon as it is idle again (cmdStop hides).
#include <QObject>

#include "app/WhenIdle.h"

namespace quorin {

class MountNotifier;
class frmMain;

class MountFollower : public QObject {
public:
    MountFollower(frmMain& window, MountNotifier& notifier);

private:
    void apply();

    frmMain& window_;
    WhenIdle idle_;
};

}  // namespace quorin
