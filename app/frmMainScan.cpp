// The Scan command: a SnapShot of every checked drive, or of the selected one when none is checked.
#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>

#include "app/FrameGate.h"
#include "app/ScanMessage.h"
#include "app/ScanProgressText.h"
#include "app/frmMain.h"
#include "platform/qt/VisibleString.h"
#include "scan/ScanCommand.h"
#include "scan/ScanEstimate.h"

namespace quorin {

ScanOutcome frmMain::ScanWithProgress(const std::vector<std::string>& names, const ScanSources& sources) {
    ScanCounters counters;
    const std::optional<std::uint64_t> expected = ExpectedFiles(sources.store, names);
    QElapsedTimer elapsed;
    elapsed.start();
    FrameGate gate([&] { lblProgress->setText(ScanProgressText(counters, expected, elapsed.elapsed())); });
    WorkContext work = MakeWorkContext();
    work.yield = [&gate, yield = work.yield] {
        gate.Changed();
        yield();
    };
    return RunScan(names, sources, work, &counters);
}

void frmMain::ScanCommand() {
    if (IsBusy()) return;
    QStringList paths = CheckedDrivePaths();
    if (paths.isEmpty() && !CurrentDrivePath().isEmpty()) paths << CurrentDrivePath();
    // No drive checked and none selected: there is nothing to scan, so the window stays idle.
    if (paths.isEmpty()) return;

    SetBusy(kScanningText);
    const std::time_t started = ctx_.clock->Now();
    std::vector<std::string> names;
    for (const QString& path : paths) names.push_back(path.toStdString());
    ScanSources sources{*ctx_.drives, *ctx_.snapshots, *ctx_.settings,
                        *ctx_.clock,  *ctx_.listing,   ctx_.mountNotifier.get()};
    sources.settingsFolder = ctx_.settings->Folder();
    const ScanOutcome outcome = ScanWithProgress(names, sources);

    switch (outcome.end) {
        case ScanEnd::Completed: {
            if (!outcome.lastDrive.empty()) SelectDriveTab(outcome.lastDrive.front());
            SetIdle();
            // The drive list was disabled during the walk, which left the focus on the tab strip;
            // the new SnapShot is what the user looks at next.
            for (const ScannedDrive& scanned : outcome.scanned)
                if (scanned.drive == outcome.lastDrive) MakeSnapshotRowCurrent(scanned.displayName);
            listSnaps->setFocus();
            raise();
            activateWindow();
            // The wall clock may be set back meanwhile: a scan never took less than nothing.
            const std::int64_t taken = std::max<std::int64_t>(0, ctx_.clock->Now() - started);
            // On Linux a drive is mostly not ready because nothing is mounted at its place: say where.
            MissingMounts missing;
            for (const std::string& path : outcome.notReady)
                if (const auto drive = ctx_.drives->GetDrive(path);
                    drive && NotMounted(*drive) && !drive->mountPoint.empty())
                    missing[path] = VisibleString(drive->mountPoint.native());
            const ScanMessage message = CompletedMessage(outcome, taken, missing);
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
