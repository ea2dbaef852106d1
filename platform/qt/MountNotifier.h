#pragma once
// Mounts and unmounts as the event loop sees them. A notifier is also a MountWatch, for work that
// runs between yields of that loop and asks after each yield.
#include <QObject>
#include <utility>

#include "platform/MountWatch.h"
#include "platform/linux/LinuxMountWatch.h"

class QSocketNotifier;

namespace quorin {

class MountNotifier : public QObject, public MountWatch {
    Q_OBJECT
public:
    using QObject::QObject;
    bool Changed() override { return std::exchange(changed_, false); }

Q_SIGNALS:
    void MountsChanged();

protected:
    void Notify() {
        changed_ = true;
        Q_EMIT MountsChanged();
    }

private:
    bool changed_ = false;
};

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
