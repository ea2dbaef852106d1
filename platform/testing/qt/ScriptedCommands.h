#pragma once
// Test double of the command runner: records every argument vector it was asked to run and
// answers from a queue; with the queue empty, a program that can't be started.
#include <deque>
#include <string>
#include <vector>

#include "platform/qt/CommandRunner.h"

namespace quorin {

class ScriptedCommands : public CommandRunner {
public:
    Result<CommandOutcome> Run(const std::vector<std::string>& arguments) override {
        runs.push_back(arguments);
        if (answers.empty()) return Status::Fail(StatusCode::NotFound, arguments.front() + " could not be started");
        Result<CommandOutcome> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<Result<CommandOutcome>> answers;
    std::vector<std::vector<std::string>> runs;
};

}  // namespace quorin
