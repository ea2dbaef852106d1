#include "platform/qt/SaveFilePicker.h"

#include <QDir>
#include <QFileDialog>

namespace quorin {

SaveChoice QtSaveFilePicker::PickSaveFile(QWidget* owner, const QString& caption, const QString& suggestedName,
                                          const QStringList& filters) {
    SaveChoice choice;
    choice.filter = filters.value(0);
    choice.path = QFileDialog::getSaveFileName(owner, caption, QDir::home().filePath(suggestedName),
                                               filters.join(QStringLiteral(";;")), &choice.filter);
    return choice;
}

}  // namespace quorin
