// "Save report as..." of the Trace Report: Ctrl+S, and an item of every popup menu.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "config/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/qt/Messages.h"
#include "platform/qt/SaveFilePicker.h"
#include "report/ModifiedListModel.h"
#include "report/ReportSave.h"
#include "report/frmReport.h"
#include "store/ResultDatabase.h"

namespace quorin {

void frmReport::SaveReportAs() {
    // Before GetData, or after a failed one, there is nothing whole to save.
    if (!reader_) return;
    QString startFolder = QFile::decodeName(
        QByteArray::fromStdString(services_.settings.ReadSetting(kSettingsSection, kReportFolderKey, "")));
    // A folder gone since, or a value that is no folder, starts at home as the first save does.
    if (!startFolder.isEmpty() && (!QDir::isAbsolutePath(startFolder) || !QFileInfo(startFolder).isDir()))
        startFolder.clear();
    const SaveChoice choice =
        services_.savePicker.PickSaveFile(this, QStringLiteral("Save report as"), startFolder,
                                          ReportFileName(drive_, older_, newer_), ReportSaveFilters());
    if (choice.path.isEmpty()) return;
    const SaveTarget target = SaveTargetOf(choice.path, choice.filter);
    const Status saved = SaveReport(
        QFile::encodeName(target.file).toStdString(), target.format, *reader_,
        CompareHeading{drive_, older_, newer_, olderUtc_, newerUtc_, {}, {}, packagesAsked_},
        [this](CompareOutput& output) {
            std::string path;
            for (int row = 0; row < modifiedModel_->rowCount(); ++row) output.Add(modifiedModel_->ChangeAt(row, path));
        },
        [this](CompareOutput& output) {
            for (const auto& [folder, reason] : notCompared_) output.AddNotCompared(folder, reason);
        });
    if (!saved) {
        services_.messages.Show(QStringLiteral("The report could not be saved to %1: %2")
                                    .arg(target.file, QString::fromStdString(saved.message())),
                                MessageIcon::Error);
        return;
    }
    // Only a folder that took the file is worth starting in next time. Not remembering it costs the
    // user a few clicks, no data, so a settings file that can't be written is not worth a message.
    const QString savedIn = QFileInfo(target.file).absolutePath();
    (void)services_.settings.WriteSetting(kSettingsSection, kReportFolderKey, QFile::encodeName(savedIn).toStdString());
}

}  // namespace quorin
