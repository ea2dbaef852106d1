#pragma once
// The pictures of drives (by DriveIconKey) and of SnapShot rows.
#include <QIcon>
#include <QString>

namespace quorin {

// "drive" for types 0, 2 and 5; "floppy" 1; "network" 3; "cd" 4; "" for any other value.
QString DriveIconKey(int driveType);
// The 16 x 16 picture of a key; a null icon for "".
QIcon DriveIcon(const QString& key);
// The one picture every SnapShot row shows.
QIcon SnapshotRowIcon();

}  // namespace quorin
