// The Scan command: a SnapShot of every checked drive, or of the selected one when none is checked.
#include <QLabel>

#include "app/frmMain.h"
#include "scan/ScanCommand.h"

namespace quorin {

namespace {

const QString kScanningText = QStringLiteral("Scanning... Please wait...");
const QString kScanCompleted = QStringLiteral("Scan completed");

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
    const ScanSources sources{*ctx_.drives, *ctx_.snapshots, *ctx_.settings, *ctx_.clock, *ctx_.listing,
                              ctx_.mountNotifier.get()};
    const ScanOutcome outcome = RunScan(names, sources, MakeWorkContext());

    switch (outcome.end) {
    case ScanEnd::Completed:
        SelectDriveTab(QString::fromStdString(outcome.lastDrive));
        SetIdle();
        raise();
        activateWindow();
        ctx_.messages->Show(kScanCompleted, MessageIcon::Information);
        break;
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
