// The Compare command: the user picks two SnapShots of the selected drive, and RunCompare runs the
// comparison with the progress bars and opens the Trace Report.
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

#include "app/CompareProgressBars.h"
#include "app/frmCompare.h"
#include "app/frmMain.h"
#include "compare/CompareSnapshots.h"
#include "platform/DriveInfo.h"
#include "report/ReportHost.h"

namespace quorin {

namespace {

const QString kNeedTwo = QStringLiteral("You must have at least two snapshots to compare");

}  // namespace

void frmMain::CompareCommand() {
    if (IsBusy() || listSnaps->topLevelItemCount() == 0) return;
    if (listSnaps->topLevelItemCount() == 1) {
        ctx_.messages->Show(kNeedTwo, MessageIcon::Information);
        return;
    }
    std::vector<SnapshotEntry> entries;
    for (int i = 0; i < listSnaps->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = listSnaps->topLevelItem(i);
        entries.push_back({row->text(0).toStdString(), row->text(1).toStdString()});
    }
    QTreeWidgetItem* current = listSnaps->currentItem();
    const int selected = current && current->isSelected() ? listSnaps->indexOfTopLevelItem(current) : -1;
    const char letter = SelectedDriveLetter();

    frmCompare dialog(entries, selected, this);
    dialogRunner_(dialog);
    if (dialog.result() != QDialog::Accepted || !dialog.choice()) return;
    RunCompare(QString::fromStdString(dialog.choice()->first), QString::fromStdString(dialog.choice()->second), letter);
}

void frmMain::RunCompare(const QString& first, const QString& second, char driveLetter) {
    SetBusy(kComparingText);
    QCoreApplication::processEvents();
    CompareProgressBars progress(pbarTotal, pbarFiles, lblProgress);
    progress.FlushNow();  // both bars at 0 before they show
    pbarFiles->show();
    pbarTotal->show();

    WorkContext work = MakeWorkContext();
    work.yield = [&progress] {
        progress.Flush();
        QCoreApplication::processEvents();
    };
    const std::unique_ptr<OwnerNames> owners = ctx_.ownerNames();
    CompareServices services{*ctx_.settings, *ctx_.snapshots, Reports(), progress, work, *owners};
    const std::string mountPoint = ReadyMountPoint(ctx_.drives->GetDrive(std::string(1, driveLetter) + ":"));
    const CompareOutcome outcome = CompareSnapshots(
        CompareRequest{first.toStdString(), second.toStdString(), driveLetter, {}, mountPoint}, services);
    progress.FlushNow();

    pbarTotal->hide();
    pbarFiles->hide();
    // A comparison that did not complete has already dropped its report and its result file.
    SetIdle();
    if (outcome.kind == CompareOutcome::Failed)
        ctx_.messages->Show(QString::fromStdString(outcome.message), MessageIcon::Error);
}

ReportHost& frmMain::Reports() {
    if (!reports_) {
        ReportServices services{*ctx_.snapshots,
                                *ctx_.fileIcons,
                                *ctx_.shell,
                                *ctx_.drives,
                                *ctx_.messages,
                                *ctx_.savePicker,
                                [this](std::string_view topic, QWidget* owner) {
                                    ctx_.help->ShowTopic(QString::fromUtf8(topic.data(), qsizetype(topic.size())),
                                                         owner);
                                },
                                [this](std::string_view text) {
                                    lblProgress->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
                                },
                                [] { QCoreApplication::processEvents(); }};
        reports_ = std::make_unique<ReportHost>(std::move(services));
    }
    return *reports_;
}

}  // namespace quorin
