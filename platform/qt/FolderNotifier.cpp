/*
 * Watches a root folder and each folder directly in it with one QFileSystemWatcher, and emits
 * FolderChanged for every change the watcher reports. Watch drops all earlier paths before it
 * takes a new root. A change in the root itself adds any new subfolders, so watching always
 * reaches one level below the root and no deeper.
 */
#include "platform/qt/FolderNotifier.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>

namespace quorin {

namespace {

class QtFolderNotifier : public FolderNotifier {
public:
    explicit QtFolderNotifier(QObject* parent) : FolderNotifier(parent), watcher_(this) {
        connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& folder) {
            // A folder added to the root is watched from now on; one removed leaves the watcher by itself.
            if (folder == root_) WatchChildren();
            Q_EMIT FolderChanged();
        });
    }

    void Watch(const std::filesystem::path& root) override {
        if (const QStringList old = watcher_.directories(); !old.isEmpty()) watcher_.removePaths(old);
        root_ = QFile::decodeName(root.c_str());
        // A root that does not exist leaves nothing watched until Watch is called again.
        if (!QDir(root_).exists()) return;
        watcher_.addPath(root_);
        WatchChildren();
    }

private:
    void WatchChildren() {
        const QDir dir(root_);
        const QStringList watched = watcher_.directories();
        QStringList added;
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
            if (const QString path = dir.filePath(name); !watched.contains(path)) added << path;
        if (!added.isEmpty()) watcher_.addPaths(added);
    }

    QFileSystemWatcher watcher_;
    QString root_;
};

}  // namespace

std::unique_ptr<FolderNotifier> MakeFolderNotifier(QObject* parent) {
    return std::make_unique<QtFolderNotifier>(parent);
}

}  // namespace quorin
