#pragma once
// Test double of the message layer: records every box it was asked to show and answers from a
// queue. With the queue empty it gives the cautious answer (No, Cancel, or Ok for a notice).
#include <deque>
#include <vector>

#include "platform/qt/Messages.h"

namespace quorin {

class ScriptedMessages : public Messages {
public:
    using Messages::Show;
    MessageAnswer Show(const MessageRequest& request) override {
        shown.push_back(request);
        if (!answers.empty()) {
            const MessageAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        switch (request.buttons) {
            case MessageButtons::YesNo:
                return MessageAnswer::No;
            case MessageButtons::OkCancel:
                return MessageAnswer::Cancel;
            case MessageButtons::Ok:
                break;
        }
        return MessageAnswer::Ok;
    }
    std::optional<QString> Input(const InputRequest& request) override {
        asked.push_back(request);
        if (inputs.empty()) return std::nullopt;
        const std::optional<QString> a = inputs.front();
        inputs.pop_front();
        return a;
    }

    std::deque<MessageAnswer> answers;
    std::deque<std::optional<QString>> inputs;
    std::vector<MessageRequest> shown;
    std::vector<InputRequest> asked;
};

}  // namespace quorin
