#pragma once
// The desktop shell: opening a file, folder, web or mail address with the user's default program,
// and showing the Properties of a file, folder or drive.
#include <QString>

#include <filesystem>

#include "platform/DriveInfo.h"
#include "platform/Result.h"

namespace quorin {

class Shell {
public:
    virtual ~Shell() = default;
    // target: a local path, or an address with a scheme ("https://...", "mailto:...").
    virtual Status Open(const QString& target) = 0;
    // A local file or folder, its path given as the bytes the system knows it by: a name that is
    // not valid UTF-8 must reach the system unchanged.
    virtual Status OpenPath(const std::filesystem::path& path) = 0;
    virtual void ShowProperties(const std::filesystem::path& path) = 0;
    virtual void ShowDriveProperties(const Drive& drive) = 0;
};

}  // namespace quorin
