// The commands on the SnapShot list: delete the selected or all SnapShots, and the stats dialog.
#include <QCoreApplication>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "app/frmMain.h"
#include "app/frmStats.h"
#include "platform/qt/VisibleString.h"
#include "store/DriveLock.h"

namespace quorin {

QString DeleteQuestion(const QString& question, char letter, const std::vector<SnapshotEntry>& snapshots) {
    // Enough to recognise a choice; a whole drive's list would not fit on the screen.
    constexpr std::size_t kNamed = 10;
    QStringList lines{question, QString()};
    lines << QStringLiteral("Drive %1:").arg(QLatin1Char(letter));
    for (std::size_t i = 0; i < snapshots.size() && i < kNamed; ++i) {
        const SnapshotEntry& entry = snapshots[i];
        QString line = VisibleString(entry.displayName);
        if (!entry.comment.empty()) line += QStringLiteral(" \u2013 ") + VisibleString(entry.comment);
        lines << line;
    }
    if (snapshots.size() > kNamed) lines << QStringLiteral("and %1 more").arg(snapshots.size() - kNamed);
    return lines.join(QLatin1Char('\n'));
}

void frmMain::DeleteCommand() { DeleteSnapshots(false, kDeleteSelectedQuestion); }

void frmMain::DeleteAllCommand() { DeleteSnapshots(true, kDeleteAllQuestion); }

void frmMain::DeleteSnapshots(bool allRows, const QString& question) {
    if (model_.snapshots.empty()) return;
    if (IsBusy()) {
        ctx_.messages->Show(kCantDeleteWhileBusy, MessageIcon::Information);
        return;
    }
    // Chosen before asking: the question names them, and the wait for the drive below lets a click
    // on a tab list another drive.
    const char letter = model_.listedLetter;
    std::vector<std::string> chosen;
    std::vector<SnapshotEntry> named;
    const int count = listSnaps->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const SnapshotEntry* entry = model_.SnapshotAt(i);
        if (!entry || !(allRows || listSnaps->topLevelItem(i)->isSelected())) continue;
        chosen.push_back(entry->displayName);
        named.push_back(*entry);
    }
    if (chosen.empty()) return;
    if (!ctx_.messages->AskYesNo(DeleteQuestion(question, letter, named))) return;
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

const SnapshotEntry* frmMain::CurrentSnapshot() const {
    QTreeWidgetItem* row = listSnaps->currentItem();
    if (!row && !listSnaps->selectedItems().isEmpty()) row = listSnaps->selectedItems().front();
    return row ? model_.SnapshotAt(listSnaps->indexOfTopLevelItem(row)) : nullptr;
}

void frmMain::StatsCommand() {
    if (model_.snapshots.empty() || !ctx_.snapshots) return;
    const SnapshotEntry* entry = CurrentSnapshot();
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
