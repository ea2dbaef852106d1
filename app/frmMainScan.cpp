// The Scan command: a SnapShot of every checked drive, or of the selected one when none is checked.
#include <QLabel>
#include <QStringList>

#include "app/frmMain.h"
#include "scan/ScanCommand.h"

namespace quorin {

namespace {

const QString kScanCompleted = QStringLiteral("Scan completed");

struct ScanMessage {
    QString text;
    MessageIcon icon;
};

QString DriveList(const std::vector<std::string>& paths) {
    QStringList names;
    for (const std::string& path : paths) names << QString::fromStdString(path);
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// A drive that was not ready is named in the closing message: the status line that reported it
// is cleared by the idle state, and with no drive scanned "Scan completed" alone would claim a
// SnapShot that does not exist.
ScanMessage CompletedMessage(const ScanOutcome& outcome) {
    if (!outcome.notReady.empty() && outcome.made.empty()) {
        const bool one = outcome.notReady.size() == 1;
        return {QStringLiteral("No SnapShot was made: ") +
                    (one ? QStringLiteral("drive ") : QStringLiteral("drives ")) + DriveList(outcome.notReady) +
                    (one ? QStringLiteral(" is not ready!") : QStringLiteral(" are not ready!")),
                MessageIcon::Warning};
    }
    QString text = kScanCompleted;
    // Folders the SnapShot lacks are the user's to know: their changes will not be traced.
    if (outcome.unread > 0) text += QStringLiteral("\n") + QString::fromStdString(UnreadSummary(outcome.unread));
    for (const std::string& path : outcome.notReady)
        text += QStringLiteral("\nDrive ") + QString::fromStdString(path) + QStringLiteral(" is not ready!");
    return {text, MessageIcon::Information};
}

}  // namespace

void frmMain::ScanCommand() {
    if (IsBusy()) return;
    QStringList paths = CheckedDrivePaths();
    if (paths.isEmpty() && !CurrentDrivePath().isEmpty()) paths << CurrentDrivePath();
    // No drive checked and none selected: there is nothing to scan, so the window stays idle.
    if (paths.isEmpty()) return;

    SetBusy(kScanningText);
    std::vector<std::string> names;
    for (const QString& path : paths) names.push_back(path.toStdString());
    ScanSources sources{*ctx_.drives, *ctx_.snapshots, *ctx_.settings,
                        *ctx_.clock,  *ctx_.listing,   ctx_.mountNotifier.get()};
    sources.settingsFolder = ctx_.settings->Folder();
    const ScanOutcome outcome = RunScan(names, sources, MakeWorkContext());

    switch (outcome.end) {
        case ScanEnd::Completed: {
            if (!outcome.lastDrive.empty()) SelectDriveTab(outcome.lastDrive.front());
            SetIdle();
            raise();
            activateWindow();
            const ScanMessage message = CompletedMessage(outcome);
            ctx_.messages->Show(message.text, message.icon);
            break;
        }
        case ScanEnd::Stopped:
            SetIdle();
            break;
        case ScanEnd::Failed:
            // Whatever went wrong, the drive's unfinished file is gone and earlier SnapShots stay.
            SetIdle();
            ctx_.messages->Show(QString::fromStdString(outcome.message), MessageIcon::Error);
            break;
    }
}

}  // namespace quorin
