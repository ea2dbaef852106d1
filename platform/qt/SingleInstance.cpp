#include "platform/qt/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace quorin {

SingleInstance::SingleInstance(const QString& lockFolder) {
    QString folder = lockFolder;
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("korvela-quorin.lock")));
    // A lock left by a crashed instance is taken over, since its process no longer exists.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
}

}  // namespace quorin
