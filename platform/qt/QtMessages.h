#pragma once
// Message and input boxes as real modal dialogs, each owned by the window of ours in front, so that
// it stays above our windows and never above other programs.
#include <QMessageBox>

#include <memory>

#include "platform/qt/Messages.h"

class QWidget;

namespace quorin {

class QtMessages : public Messages {
public:
    QtMessages();
    using Messages::Show;
    MessageAnswer Show(const MessageRequest& request) override;
    std::optional<QString> Input(const InputRequest& request) override;
};

// The window of ours in front: the modal dialog, else the active window, else the one last
// active while it is still shown, else any shown window; never a splash, menu or tooltip.
QWidget* FrontWindow();
// The box Show runs, owned by `parent`.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageRequest& request, QWidget* parent);

}  // namespace quorin
