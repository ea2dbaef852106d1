// "Save report as..." of the Trace Report: Ctrl+S, and an item of every popup menu.
#include <QFile>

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
    const QString letter = drive_.empty() ? QString() : QString(QLatin1Char(drive_[0]));
    const QStringList filters = ReportSaveFilters();
    const SaveChoice choice = services_.savePicker.PickSaveFile(
        this, QStringLiteral("Save report as"), QStringLiteral("Trace Report %1").arg(letter).trimmed(), filters);
    if (choice.path.isEmpty()) return;
    const OutputFormat format = FormatOfFilter(choice.filter).value_or(OutputFormat::Csv);
    const QString file = WithExtension(choice.path, format);
    const Status saved = SaveReport(QFile::encodeName(file).toStdString(), format, *reader_,
                                    CompareHeading{drive_, older_, newer_}, [this](CompareOutput& output) {
                                        std::string path;
                                        for (int row = 0; row < modifiedModel_->rowCount(); ++row)
                                            output.Add(modifiedModel_->ChangeAt(row, path));
                                        for (const auto& [folder, reason] : notCompared_)
                                            output.AddNotCompared(folder, reason);
                                    });
    if (!saved)
        services_.messages.Show(QStringLiteral("The report could not be saved to %1: %2")
                                    .arg(file, QString::fromStdString(saved.message())),
                                MessageIcon::Error);
}

}  // namespace quorin
