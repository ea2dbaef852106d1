#pragma once
// The shell through QDesktopServices; Properties in the program's own small dialog, which is not
// modal and deletes itself when closed.
#include "platform/qt/Shell.h"

class QUrl;

namespace quorin {

class QtShell : public Shell {
public:
    Status Open(const QString& target) override;
    Status OpenPath(const std::filesystem::path& path) override;
    void ShowProperties(const std::filesystem::path& path) override;
    void ShowDriveProperties(const Drive& drive) override;
};

// A text with a scheme ("https:", "mailto:") is an address; anything else a local path.
QUrl ShellTargetUrl(const QString& target);
// A "file://" address built from the path's bytes, each byte outside the safe set percent-encoded,
// so no decoding step can replace one.
QUrl LocalFileUrl(const std::filesystem::path& path);

}  // namespace quorin
