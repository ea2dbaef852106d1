// The commands on the SnapShot list: delete the selected or all SnapShots, and the stats dialog.
#include <QCoreApplication>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/frmMain.h"
#include "app/frmStats.h"
#include "store/DriveLock.h"

namespace quorin {

void frmMain::DeleteCommand() { DeleteSnapshots(false, kDeleteSelectedQuestion); }

void frmMain::DeleteAllCommand() { DeleteSnapshots(true, kDeleteAllQuestion); }

void frmMain::DeleteSnapshots(bool allRows, const QString& question) {
    if (listSnaps->topLevelItemCount() == 0) return;
    if (IsBusy()) {
        ctx_.messages->Show(kCantDeleteWhileBusy, MessageIcon::Information);
        return;
    }
    if (!ctx_.messages->AskYesNo(question)) return;
    const char letter = SelectedDriveLetter();
    QStringList failures;
    {
        // A comparison of the drive in another program must not lose its SnapShots midway.
        const auto lock = LockDrive(*ctx_.snapshots, letter, [] { QCoreApplication::processEvents(); });
        if (!lock) {
            ctx_.messages->Show(QString::fromStdString(lock.message()), MessageIcon::Error);
            return;
        }
        const int count = listSnaps->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            const QTreeWidgetItem* row = listSnaps->topLevelItem(i);
            if (!allRows && !row->isSelected()) continue;
            const Status deleted = ctx_.snapshots->Delete(letter, row->text(0).toStdString());
            if (!deleted) failures << QString::fromStdString(deleted.message());
        }
    }
    RefreshSnapshots();
    // A SnapShot that could not be deleted stays listed; the user is told why.
    if (!failures.isEmpty()) ctx_.messages->Show(failures.join(QLatin1Char('\n')), MessageIcon::Error);
}

void frmMain::StatsCommand() {
    if (listSnaps->topLevelItemCount() == 0 || !ctx_.snapshots) return;
    const QTreeWidgetItem* row = listSnaps->currentItem();
    if (!row && !listSnaps->selectedItems().isEmpty()) row = listSnaps->selectedItems().front();
    if (!row) return;
    const QString name = row->text(0);
    frmStats dialog(*ctx_.snapshots, *ctx_.messages, this);
    dialog.Show(tabSnapShots->tabText(tabSnapShots->currentIndex()), name, row->text(1));
    dialogRunner_(dialog);
    if (dialog.result() == QDialog::Accepted) {
        RefreshSnapshots();
        MakeSnapshotRowCurrent(name);
    }
}

}  // namespace quorin
