#pragma once
// Where the user wants a file saved: the path and the file-type filter picked in the dialog.
#include <QString>
#include <QStringList>

#include <deque>

class QWidget;

namespace quorin {

struct SaveChoice {
    QString path;    // "" when the user cancelled
    QString filter;  // one of the filters offered
};

class SaveFilePicker {
public:
    virtual ~SaveFilePicker() = default;
    // Opens in `folder` (the home folder when "") with `suggestedName` filled in.
    virtual SaveChoice PickSaveFile(QWidget* owner, const QString& caption, const QString& folder,
                                    const QString& suggestedName, const QStringList& filters) = 0;
};

class QtSaveFilePicker : public SaveFilePicker {
public:
    SaveChoice PickSaveFile(QWidget* owner, const QString& caption, const QString& folder, const QString& suggestedName,
                            const QStringList& filters) override;
};

// Test double: answers from a queue (a cancel once it is empty) and keeps what it was offered.
class QueuedSaveFilePicker : public SaveFilePicker {
public:
    SaveChoice PickSaveFile(QWidget*, const QString&, const QString& folder, const QString& suggestedName,
                            const QStringList& filters) override {
        ++asked;
        startFolder = folder;
        offered = filters;
        suggested = suggestedName;
        if (answers.empty()) return {};
        SaveChoice answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<SaveChoice> answers;
    QStringList offered;
    QString startFolder;
    QString suggested;
    int asked = 0;
};

}  // namespace quorin
