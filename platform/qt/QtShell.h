#pragma once
// The shell through QDesktopServices; Properties in the program's own small dialog, which is not
// modal and deletes itself when closed.
#include <functional>
#include <memory>
#include <utility>

#include "platform/OwnerNames.h"
#include "platform/qt/Shell.h"

class QUrl;

namespace quorin {

class QtShell : public Shell {
public:
    // Owner names are made afresh for each Properties, so a long-running window shows them as they are now.
    explicit QtShell(std::function<std::unique_ptr<OwnerNames>()> ownerNames) : ownerNames_(std::move(ownerNames)) {}

    Status Open(const QString& target) override;
    Status OpenPath(const std::filesystem::path& path) override;
    void ShowProperties(const std::filesystem::path& path) override;
    void ShowDriveProperties(const Drive& drive) override;

private:
    std::function<std::unique_ptr<OwnerNames>()> ownerNames_;
};

// A text with a scheme ("https:", "mailto:") is an address; anything else a local path.
QUrl ShellTargetUrl(const QString& target);
// A "file://" address built from the path's bytes, each byte outside the safe set percent-encoded,
// so no decoding step can replace one.
QUrl LocalFileUrl(const std::filesystem::path& path);

}  // namespace quorin
