#include "app/DriveIcons.h"

#include "platform/DriveInfo.h"
#include "resources/Resources.h"

namespace quorin {

QString DriveIconKey(int driveType) {
    switch (driveType) {
    case kDriveUnknown:
    case kDriveFixed:
    case kDriveRamDisk: return QStringLiteral("drive");
    case kDriveRemovable: return QStringLiteral("floppy");
    case kDriveNetwork: return QStringLiteral("network");
    case kDriveCdRom: return QStringLiteral("cd");
    default: return {};
    }
}

QIcon DriveIcon(const QString& key) {
    if (key.isEmpty()) return {};
    return QIcon(QStringLiteral(":/drives/%1.svg").arg(key));
}

QIcon SnapshotRowIcon() { return QIcon(QString::fromLatin1(pictures::kSnapshotRow)); }

}  // namespace quorin
