#include "platform/linux/qt/LinuxMountNotifier.h"

#include <QSocketNotifier>

namespace quorin {

LinuxMountNotifier::LinuxMountNotifier(QObject* parent) : MountNotifier(parent) {
    if (watch_.descriptor() < 0) return;  // no mount table to follow: the drive list stays as loaded
    notifier_ = new QSocketNotifier(watch_.descriptor(), QSocketNotifier::Exception, this);
    // Waiting on the descriptor has taken the kernel's flag already; asking again would say no.
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Notify(); });
}

std::unique_ptr<MountNotifier> MakeMountNotifier(QObject* parent) {
    return std::make_unique<LinuxMountNotifier>(parent);
}

}  // namespace quorin
