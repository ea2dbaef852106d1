#pragma once
// Message and input boxes as real modal dialogs, owned by the window that is active at the time.
#include "platform/qt/Messages.h"

namespace quorin {

class QtMessages : public Messages {
public:
    using Messages::Show;
    MessageAnswer Show(const MessageRequest& request) override;
    std::optional<QString> Input(const InputRequest& request) override;
};

}  // namespace quorin
