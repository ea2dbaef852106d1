#pragma once
// Test double of the help viewer: records each call in order ("Initialize", "ShowTopic <topic>",
// "CloseAll", "End").
#include <QStringList>

#include "platform/qt/Help.h"

namespace quorin {

class RecordingHelp : public Help {
public:
    void Initialize() override { calls << QStringLiteral("Initialize"); }
    void ShowTopic(const QString& topic) override { calls << QStringLiteral("ShowTopic ") + topic; }
    void CloseAll() override { calls << QStringLiteral("CloseAll"); }
    void End() override { calls << QStringLiteral("End"); }

    QStringList calls;
};

}  // namespace quorin
