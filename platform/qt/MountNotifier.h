#pragma once
// Mounts and unmounts as the event loop sees them. A notifier is also a MountWatch, for work that
// runs between yields of that loop and asks after each yield.
#include <QObject>
#include <memory>
#include <utility>

#include "platform/MountWatch.h"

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

// The notifier of the system built for. One that can't follow the mounts never signals, and the
// drive list stays as loaded.
std::unique_ptr<MountNotifier> MakeMountNotifier(QObject* parent = nullptr);

}  // namespace quorin
