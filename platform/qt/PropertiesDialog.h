#pragma once
// The Properties of a file, folder or drive: a few label/value rows, and for a drive a pie of its
// used and free space.
#include <QDialog>
#include <QString>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/DriveInfo.h"
#include "platform/OwnerNames.h"

namespace quorin {

using PropertyRows = std::vector<std::pair<QString, QString>>;

struct DriveSpace {
    qint64 total = 0;
    qint64 free = 0;
};

// Path, kind (with the target of a link), size, modified time, owner (named by `owners`) and permissions of a file or
// folder.
PropertyRows PathPropertyRows(const std::filesystem::path& path, OwnerNames& owners);
// Drive, mount point, file-system type, label, and used/free/total space when the drive is ready.
PropertyRows DrivePropertyRows(const Drive& drive);
std::optional<DriveSpace> ReadDriveSpace(const Drive& drive);
// "1,234,567 bytes (1.2 MB)" in the user's locale.
QString SizeText(qint64 bytes);

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropertiesDialog(const PropertyRows& rows, std::optional<DriveSpace> space = std::nullopt,
                              QWidget* parent = nullptr);
};

}  // namespace quorin
