#pragma once
// Test double of the help viewer: records each call in order ("Initialize", "ShowTopic <topic>",
// "CloseAll", "End").
#include <QList>
#include <QStringList>

#include "platform/qt/Help.h"

namespace quorin {

class RecordingHelp : public Help {
public:
    void Initialize() override { calls << QStringLiteral("Initialize"); }
    void ShowTopic(const QString& topic, QWidget* owner) override {
        calls << QStringLiteral("ShowTopic ") + topic;
        owners << owner;
    }
    void CloseAll() override { calls << QStringLiteral("CloseAll"); }
    void End() override { calls << QStringLiteral("End"); }

    QStringList calls;
    QList<QWidget*> owners;  // the owner of each ShowTopic
};

}  // namespace quorin
