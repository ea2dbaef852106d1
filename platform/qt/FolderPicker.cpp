#include "platform/qt/FolderPicker.h"

#include <QDir>
#include <QFileDialog>

namespace quorin {

QString QtFolderPicker::PickFolder(QWidget* owner) {
    // The caption names the top of the tree as the user knows it: the root, "/", not its drive form.
    return QFileDialog::getExistingDirectory(owner, QDir::rootPath(), QDir::rootPath(), QFileDialog::ShowDirsOnly);
}

}  // namespace quorin
