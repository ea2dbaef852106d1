#pragma once
// Test double of the shell: records what it was asked to open or show.
#include <QStringList>

#include <string>

#include "platform/qt/Shell.h"

namespace quorin {

class RecordingShell : public Shell {
public:
    Status Open(const QString& target) override {
        opened << target;
        if (!openFailure.empty()) return Status::Fail(openFailure);
        return Status::Ok();
    }
    void ShowProperties(const std::filesystem::path& path) override {
        properties << QString::fromStdString(path.string());
    }
    void ShowDriveProperties(const Drive& drive) override { driveProperties << QString::fromStdString(drive.path()); }

    std::string openFailure;  // when set, Open fails with this message
    QStringList opened;
    QStringList properties;
    QStringList driveProperties;
};

}  // namespace quorin
