#include "platform/qt/FolderPicker.h"

#include <QDir>
#include <QFileDialog>

namespace quorin {

QString QtFolderPicker::PickFolder(QWidget* owner) {
    // The caption is the one the picker has always shown above its folder tree.
    return QFileDialog::getExistingDirectory(owner, QStringLiteral("C:\\"), QDir::rootPath(),
                                             QFileDialog::ShowDirsOnly);
}

}  // namespace quorin
