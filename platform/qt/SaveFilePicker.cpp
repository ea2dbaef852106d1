/*
 * Asks where to save through Qt's own save dialog, with the first offered filter chosen at the
 * start.
 */
#include "platform/qt/SaveFilePicker.h"

#include <QDir>
#include <QFileDialog>

namespace quorin {

SaveChoice QtSaveFilePicker::PickSaveFile(QWidget* owner, const QString& caption, const QString& folder,
                                          const QString& suggestedName, const QStringList& filters) {
    SaveChoice choice;
    // Empty when no filters are given.
    choice.filter = filters.value(0);
    const QDir start = folder.isEmpty() ? QDir::home() : QDir(folder);
    // The start folder and the name are joined into one path, so the dialog opens there with the
    // name already typed in; it gives "" on cancel.
    choice.path = QFileDialog::getSaveFileName(owner, caption, start.filePath(suggestedName),
                                               filters.join(QStringLiteral(";;")), &choice.filter);
    return choice;
}

}  // namespace quorin
