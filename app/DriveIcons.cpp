/*
 * Maps drive types to icon keys, and keys to resource pictures, through the single table
 * kDrivePictures; it also supplies the fixed SnapShot row picture.
 */
#include "app/DriveIcons.h"

#include "platform/DriveInfo.h"
#include "resources/Pictures.h"

namespace quorin {

namespace {

const struct {
    const char* key;
    const char* picture;
} kDrivePictures[] = {{"drive", pictures::kFixedDrive},
                      {"floppy", pictures::kRemovableDrive},
                      {"network", pictures::kNetworkDrive},
                      {"cd", pictures::kCdDrive}};

}  // namespace

QString DriveIconKey(int driveType) {
    switch (driveType) {
        case kDriveUnknown:
        case kDriveFixed:
        case kDriveRamDisk:
            return QStringLiteral("drive");
        case kDriveRemovable:
            return QStringLiteral("floppy");
        case kDriveNetwork:
            return QStringLiteral("network");
        case kDriveCdRom:
            return QStringLiteral("cd");
        // Any other type gets the empty key, which DriveIcon turns into a null icon.
        default:
            return {};
    }
}

QIcon DriveIcon(const QString& key) {
    // A linear search of four entries; a key not in the table, "" included, yields a null icon.
    for (const auto& d : kDrivePictures)
        if (key == QLatin1String(d.key)) return QIcon(QString::fromLatin1(d.picture));
    return {};
}

QIcon SnapshotRowIcon() { return QIcon(QString::fromLatin1(pictures::kSnapshotRow)); }

}  // namespace quorin
