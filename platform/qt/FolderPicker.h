#pragma once
// The folder picker of the exclusion dialogs: the real path of the folder the user picked.
#include <QString>

#include <deque>

class QWidget;

namespace quorin {

class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    // The picked folder's path, or "" when the user cancelled.
    virtual QString PickFolder(QWidget* owner) = 0;
};

class QtFolderPicker : public FolderPicker {
public:
    QString PickFolder(QWidget* owner) override;
};

// Test double: answers from a queue ("" once it is empty) and counts the questions.
class QueuedFolderPicker : public FolderPicker {
public:
    QString PickFolder(QWidget*) override {
        ++asked;
        if (answers.empty()) return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<QString> answers;
    int asked = 0;
};

}  // namespace quorin
