#pragma once
// The services of the Settings and exclusion dialogs on a made-up machine: settings in memory,
// drives rooted at temporary folders, and doubles for boxes, help and the folder picker.
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/qt/RecordingHelp.h"
#include "platform/testing/qt/ScriptedCommands.h"
#include "platform/testing/qt/ScriptedMessages.h"
#include "settings/SettingsServices.h"
#include "tests/TempDir.h"

namespace quorin::test {

class SettingsFixture : public ::testing::Test {
protected:
    // The folder that stands for a drive's root.
    std::filesystem::path Root(char letter) const { return dir / (std::string("drive-") + letter); }

    Drive MakeDrive(char letter, int type, bool ready = true) {
        std::filesystem::create_directories(Root(letter));
        return Drive{letter, type, ready, ready ? std::string("vol") : std::string(), Root(letter)};
    }

    // A real folder under a drive's root, as the folder picker would answer it.
    QString Folder(char letter, const std::string& relative) {
        const auto p = relative.empty() ? Root(letter) : Root(letter) / relative;
        std::filesystem::create_directories(p);
        return QString::fromStdString(p.string());
    }

    SettingsServices Services() { return SettingsServices{settings, drives, messages, help, picker, commands}; }

    TempDir dir;
    MemorySettingsStore settings;
    FakeDriveInfo drives;
    ScriptedMessages messages;
    RecordingHelp help;
    QueuedFolderPicker picker;
    ScriptedCommands commands;
};

inline QStringList Items(const QTreeWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(0);
    return texts;
}

}  // namespace quorin::test
