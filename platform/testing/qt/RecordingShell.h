#pragma once
// Test double of the shell: records what it was asked to open or show.
#include <QFile>
#include <QStringList>

#include <string>
#include <vector>

#include "platform/qt/Shell.h"

namespace quorin {

class RecordingShell : public Shell {
public:
    Status Open(const QString& target) override {
        opened << target;
        if (!openFailure.empty()) return Status::Fail(StatusCode::Failed, openFailure);
        return Status::Ok();
    }
    Status OpenPath(const std::filesystem::path& path) override {
        openedPaths.push_back(path.native());
        return Open(QFile::decodeName(path.c_str()));
    }
    void ShowProperties(const std::filesystem::path& path) override {
        propertiesPaths.push_back(path.native());
        properties << QFile::decodeName(path.c_str());
    }
    void ShowDriveProperties(const Drive& drive) override { driveProperties << QString::fromStdString(drive.path()); }

    std::string openFailure;  // when set, Open fails with this message
    QStringList opened;       // for display; openedPaths keeps the bytes of the local paths
    std::vector<std::string> openedPaths;
    QStringList properties;
    std::vector<std::string> propertiesPaths;
    QStringList driveProperties;
};

}  // namespace quorin
