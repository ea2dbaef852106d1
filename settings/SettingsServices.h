#pragma once
// What the Settings dialog and the exclusion dialogs use of the program's services.
#include "platform/DriveInfo.h"
#include "platform/SettingsStore.h"
#include "platform/qt/CommandRunner.h"
#include "platform/qt/FolderPicker.h"
#include "platform/qt/Help.h"
#include "platform/qt/Messages.h"

namespace quorin {

struct SettingsServices {
    SettingsStore& settings;
    DriveInfo& drives;
    Messages& messages;
    Help& help;
    FolderPicker& picker;
    CommandRunner& commands;  // systemctl, for the daily SnapShot's timer
};

// OK in a settings dialog that could not write: the dialog stays open with its values.
inline void ShowSaveFailure(Messages& messages, const Status& failure) {
    messages.Show(QStringLiteral("The settings could not be saved: ") + QString::fromStdString(failure.message()),
                  MessageIcon::Error);
}

}  // namespace quorin
