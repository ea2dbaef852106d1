#pragma once
// Every message box and input box of the program goes through this one small layer, so that tests
// can answer them without a modal loop.
#include <QString>

#include <optional>

namespace quorin {

inline const QString kAppTitle = QStringLiteral("Korvela Quorin");

enum class MessageIcon { None, Information, Question, Warning, Error };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

class Messages {
public:
    virtual ~Messages() = default;
    virtual MessageAnswer Show(const MessageRequest& request) = 0;
    // The typed text, or nullopt when the user cancelled.
    virtual std::optional<QString> Input(const InputRequest& request) = 0;

    // The usual case: a box under the program's title.
    MessageAnswer Show(const QString& text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) {
        return Show(MessageRequest{kAppTitle, text, icon, buttons});
    }
    bool AskYesNo(const QString& text) {
        return Show(text, MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
    }
};

}  // namespace quorin
