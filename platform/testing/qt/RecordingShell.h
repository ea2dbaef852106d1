#pragma once
// Test double of the shell: records what it was asked to open or show.
#include <QStringList>

#include "platform/qt/Shell.h"

namespace quorin {

class RecordingShell : public Shell {
public:
    Status Open(const QString& target) override {
        opened << target;
        return Status::Ok();
    }
    void ShowProperties(const std::filesystem::path& path) override {
        properties << QString::fromStdString(path.string());
    }
    void ShowDriveProperties(const Drive& drive) override {
        driveProperties << QString::fromStdString(drive.path());
    }

    QStringList opened;
    QStringList properties;
    QStringList driveProperties;
};

}  // namespace quorin
