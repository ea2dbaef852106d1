#pragma once
// Changes inside a folder tree as the event loop sees them: a file or folder added, removed or
// renamed in a watched folder or in a folder directly in it (the Data folder and its drive folders).
#include <QObject>

#include <filesystem>
#include <memory>

namespace quorin {

class FolderNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // From now on watches `root` and the folders directly in it, those made later too, instead
    // of what was watched before. A root that does not exist yet is watched once it is made
    // again through this call.
    virtual void Watch(const std::filesystem::path& root) = 0;

Q_SIGNALS:
    // Once or many times for one change: a listener gathers a burst itself.
    void FolderChanged();
};

// The notifier of the platform. One that can't watch never signals.
std::unique_ptr<FolderNotifier> MakeFolderNotifier(QObject* parent = nullptr);

}  // namespace quorin
