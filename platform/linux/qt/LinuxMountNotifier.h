#pragma once
#include "platform/linux/LinuxMountWatch.h"
#include "platform/qt/MountNotifier.h"

class QSocketNotifier;

namespace quorin {

// /proc/self/mountinfo signals a change as an exceptional condition of its descriptor.
class LinuxMountNotifier : public MountNotifier {
    Q_OBJECT
public:
    explicit LinuxMountNotifier(QObject* parent = nullptr);

private:
    LinuxMountWatch watch_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quorin
