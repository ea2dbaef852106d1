// The commands on the SnapShot list: delete the selected or all SnapShots, and the stats dialog.
#include <QCoreApplication>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "app/frmMain.h"
#include "app/frmStats.h"
#include "store/DriveLock.h"

namespace quorin {

void frmMain::DeleteCommand() { DeleteSnapshots(false, kDeleteSelectedQuestion); }

void frmMain::DeleteAllCommand() { DeleteSnapshots(true, kDeleteAllQuestion); }

void frmMain::DeleteSnapshots(bool allRows, const QString& question) {
    if (model_.snapshots.empty()) return;
    if (IsBusy()) {
        ctx_.messages->Show(kCantDeleteWhileBusy, MessageIcon::Information);
        return;
    }
    if (!ctx_.messages->AskYesNo(question)) return;
    // Chosen now: the wait for the drive below lets a click on a tab list another drive.
    const char letter = model_.listedLetter;
    std::vector<std::string> chosen;
    const int count = listSnaps->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const SnapshotEntry* entry = model_.SnapshotAt(i);
        if (entry && (allRows || listSnaps->topLevelItem(i)->isSelected())) chosen.push_back(entry->displayName);
    }
    QStringList failures;
    {
        // A comparison of the drive in another program must not lose its SnapShots midway.
        const auto lock = LockDrive(*ctx_.snapshots, letter, [] { QCoreApplication::processEvents(); });
        if (!lock) {
            ctx_.messages->Show(QString::fromStdString(lock.message()), MessageIcon::Error);
            return;
        }
        for (const std::string& name : chosen) {
            const Status deleted = ctx_.snapshots->Delete(letter, name);
            if (!deleted) failures << QString::fromStdString(deleted.message());
        }
    }
    RefreshSnapshots();
    // A SnapShot that could not be deleted stays listed; the user is told why.
    if (!failures.isEmpty()) ctx_.messages->Show(failures.join(QLatin1Char('\n')), MessageIcon::Error);
}

void frmMain::StatsCommand() {
    if (model_.snapshots.empty() || !ctx_.snapshots) return;
    QTreeWidgetItem* row = listSnaps->currentItem();
    if (!row && !listSnaps->selectedItems().isEmpty()) row = listSnaps->selectedItems().front();
    const SnapshotEntry* entry = row ? model_.SnapshotAt(listSnaps->indexOfTopLevelItem(row)) : nullptr;
    if (!entry) return;
    // A copy: a scan that ends while the dialog is open refreshes the list under it.
    const SnapshotEntry shown = *entry;
    frmStats dialog(*ctx_.snapshots, *ctx_.messages, this);
    dialog.Show(model_.listedLetter, shown);
    dialogRunner_(dialog);
    if (dialog.result() == QDialog::Accepted) {
        RefreshSnapshots();
        MakeSnapshotRowCurrent(shown.displayName);
    }
}

}  // namespace quorin
