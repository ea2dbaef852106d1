// The Compare command: the user picks two SnapShots of the selected drive, and RunCompare runs the
// comparison with the progress bars and opens the Trace Report. "Latest changes" and "Compare
// with the drive now" pick the two themselves.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

#include "app/CompareProgressBars.h"
#include "app/FrameGate.h"
#include "app/ScanMessage.h"
#include "app/ScanProgressText.h"
#include "app/frmCompare.h"
#include "app/frmMain.h"
#include "compare/CompareSnapshots.h"
#include "compare/CompareWithNow.h"
#include "config/SettingsKeys.h"
#include "config/Switches.h"
#include "platform/DriveInfo.h"
#include "report/ReportHost.h"
#include "scan/ScanCommand.h"
#include "scan/ScanEstimate.h"
#include "store/DriveLock.h"
#include "store/OpenedSnapshot.h"

namespace quorin {

namespace {

// Shown by CompareCommand and LatestChangesCommand when the listed drive has exactly one SnapShot.
// With none, both commands return without a word.
const QString kNeedTwo = QStringLiteral("You must have at least two snapshots to compare");

}  // namespace

void frmMain::CompareCommand() {
    // Nothing starts while the window is busy. A single SnapShot gets an explanation, because no
    // pair can be formed from it.
    if (IsBusy() || model_.snapshots.empty()) return;
    if (model_.snapshots.size() == 1) {
        ctx_.messages->Show(kNeedTwo, MessageIcon::Information);
        return;
    }
    // These are the row indexes of the selected SnapShots, in list order. PreselectedPair gets
    // them together with the SnapShot count to choose the pair the dialog starts with.
    std::vector<int> selected;
    for (int i = 0; i < listSnaps->topLevelItemCount(); ++i)
        if (listSnaps->topLevelItem(i)->isSelected()) selected.push_back(i);
    // The letter is read before the dialog runs, so the comparison is of the drive that was listed
    // when the command began.
    const char letter = model_.listedLetter;

    frmCompare dialog(model_.snapshots, PreselectedPair(int(model_.snapshots.size()), selected), this);
    dialogRunner_(dialog);
    // A cancelled dialog, or one accepted without a pair, ends the command. Otherwise the pair's
    // two display names are passed on in the order the dialog gives them.
    if (dialog.result() != QDialog::Accepted || !dialog.choice()) return;
    RunCompare(dialog.choice()->first, dialog.choice()->second, letter);
}

void frmMain::LatestChangesCommand() {
    if (IsBusy() || model_.snapshots.empty()) return;
    if (model_.snapshots.size() == 1) {
        ctx_.messages->Show(kNeedTwo, MessageIcon::Information);
        return;
    }
    // Pairs the last two entries. For example, with five SnapShots, latest is 4 and indexes 3 and
    // 4 are compared, in that order. The size check above keeps latest - 1 from going below zero.
    const std::size_t latest = model_.snapshots.size() - 1;
    RunCompare(model_.snapshots[latest - 1].displayName, model_.snapshots[latest].displayName, model_.listedLetter);
}

void frmMain::CompareWithNowCommand() {
    if (IsBusy() || model_.snapshots.empty() || !ctx_.snapshots) return;
    const SnapshotEntry* entry = CurrentSnapshot();
    if (!entry) return;
    // Copies: the scan refreshes the list under them.
    const std::string older = entry->displayName;
    const char letter = model_.listedLetter;
    // Only a ready drive is tried directly. The SnapShot is opened just to read its format
    // version. A format that ComparesWithNow accepts is compared against the live drive without
    // writing a SnapShot. A drive that is not ready, or an older format, goes on to the scan
    // below.
    if (const std::optional<Drive> drive = ctx_.drives->GetDrive(std::string(1, letter) + ":"); drive && drive->ready) {
        auto opened = OpenedSnapshot::Open(ctx_.snapshots->SnapshotPath(letter, older), older, letter);
        if (!opened) {
            ctx_.messages->Show(QString::fromStdString(opened.message()), MessageIcon::Error);
            return;
        }
        if (ComparesWithNow(opened->FormatVersion())) {
            RunCompareWithNow(older, *drive);
            return;
        }
    }

    // The drive is read as that SnapShot read it.
    auto fingerprinted = FingerprintListOf(*ctx_.snapshots, letter, older);
    // This fails before SetBusy, so no return to idle is needed here.
    if (!fingerprinted) {
        ctx_.messages->Show(QString::fromStdString(fingerprinted.message()), MessageIcon::Error);
        return;
    }
    SetBusy(kScanningText);
    // Used only for the elapsed time in the completion message, when the scan made nothing.
    const std::time_t started = ctx_.clock->Now();
    ScanSources sources{*ctx_.drives, *ctx_.snapshots, *ctx_.settings,
                        *ctx_.clock,  *ctx_.listing,   ctx_.mountNotifier.get()};
    sources.settingsFolder = ctx_.settings->Folder();
    sources.fingerprintFolders = std::move(*fingerprinted);
    // The scan covers the one drive path, which is the letter and a colon, such as "D:".
    const ScanOutcome scanned = ScanWithProgress({std::string(1, letter) + ":"}, sources);
    // A stopped scan ends silently. A failed one shows its error. A completed one that made no
    // SnapShot shows the usual completion message.
    if (scanned.end != ScanEnd::Completed || scanned.made.empty()) {
        SetIdle();
        if (scanned.end == ScanEnd::Failed)
            ctx_.messages->Show(QString::fromStdString(scanned.message), MessageIcon::Error);
        else if (scanned.end == ScanEnd::Completed) {  // the drive is not there to compare with
            const ScanMessage message = CompletedMessage(scanned, ctx_.clock->Now() - started);
            ctx_.messages->Show(message.text, message.icon);
        }
        return;
    }
    // This new SnapShot is the newer side of the comparison, and the one deleted afterwards.
    const std::string now = scanned.made.front();
    RunCompare(older, now, letter);
    // The report keeps what it shows in its own result file: the SnapShot taken for it goes.
    Status deleted = Status::Ok();
    {
        // The lock is held only around Delete. While waiting for it, events keep being processed.
        // If the lock fails, its status becomes the error shown. RefreshSnapshots runs either way,
        // so the list matches the store.
        const auto lock = LockDrive(*ctx_.snapshots, letter, [] { QCoreApplication::processEvents(); });
        deleted = lock ? ctx_.snapshots->Delete(letter, now) : lock.status();
    }
    RefreshSnapshots();
    if (!deleted) ctx_.messages->Show(QString::fromStdString(deleted.message()), MessageIcon::Error);
}

// Asked afresh for each comparison, as the package manager may have worked since the last.
frmMain::ComparisonAids frmMain::AidsForComparison() const {
    // Owner names are always supplied. Packages stay null unless a provider exists and the switch
    // under kPackagesKey reads as set.
    ComparisonAids aids{ctx_.ownerNames(), nullptr};
    if (ctx_.packages && ReadWholeNumberSwitch(*ctx_.settings, kPackagesKey)) aids.packages = ctx_.packages();
    return aids;
}

void frmMain::RunCompare(const std::string& first, const std::string& second, char driveLetter) {
    SetBusy(kComparingText);
    // This lets the busy text paint before the comparison blocks the thread.
    QCoreApplication::processEvents();
    CompareProgressBars progress(pbarTotal, pbarFiles, lblProgress);
    progress.FlushNow();  // both bars at 0 before they show
    pbarFiles->show();
    pbarTotal->show();

    WorkContext work = MakeWorkContext();
    // The comparison calls yield as it works. Each call writes pending progress to the bars, then
    // handles waiting events so the window repaints and responds.
    work.yield = [&progress] {
        progress.Flush();
        QCoreApplication::processEvents();
    };
    const ComparisonAids aids = AidsForComparison();
    CompareServices services{*ctx_.settings, *ctx_.snapshots, Reports(),          progress,
                             work,           *aids.owners,    aids.packages.get()};
    const std::string mountPoint = ReadyMountPoint(ctx_.drives->GetDrive(std::string(1, driveLetter) + ":"));
    const CompareOutcome outcome =
        CompareSnapshots(CompareRequest{first, second, driveLetter, {}, mountPoint}, services);
    // EndComparison hides the bars and returns the window to idle on every outcome.
    EndComparison(progress, outcome);
}

void frmMain::RunCompareWithNow(const std::string& snapshot, const Drive& drive) {
    SetBusy(kScanningText);
    QCoreApplication::processEvents();
    CompareProgressBars progress(pbarTotal, pbarFiles, lblProgress);
    progress.FlushNow();
    pbarFiles->show();
    pbarTotal->show();

    // The line tells the walk's progress until the walk is done; then the comparison's phases.
    ScanCounters counters;
    // This turns true when the request's callback reports the finished walk. From then on the gate
    // stops overwriting lblProgress, and the comparison's own text stays.
    bool walked = false;
    // This is the store's estimate of the drive's file count, if it has one. ScanProgressText uses
    // it to show how far the walk has come.
    const std::optional<std::uint64_t> expected = ExpectedFiles(*ctx_.snapshots, {drive.path()});
    QElapsedTimer elapsed;
    elapsed.start();
    FrameGate gate([&] {
        if (!walked) lblProgress->setText(ScanProgressText(counters, expected, elapsed.elapsed()));
    });
    WorkContext work = MakeWorkContext();
    // Each yield tells the gate the counters may have moved, then flushes the bars and handles
    // events, in the same way as in RunCompare.
    work.yield = [&gate, &progress] {
        gate.Changed();
        progress.Flush();
        QCoreApplication::processEvents();
    };
    const ComparisonAids aids = AidsForComparison();
    CompareServices services{*ctx_.settings, *ctx_.snapshots, Reports(),          progress,
                             work,           *aids.owners,    aids.packages.get()};
    ScanSources sources{*ctx_.drives, *ctx_.snapshots, *ctx_.settings,
                        *ctx_.clock,  *ctx_.listing,   ctx_.mountNotifier.get()};
    sources.settingsFolder = ctx_.settings->Folder();
    const CompareNowRequest request{snapshot, {}, [&walked](const ScanCounters&) { walked = true; }};
    // The walk fills counters, which the gate's lambda reads for the progress line.
    const CompareOutcome outcome = CompareWithNow(drive, request, sources, services, &counters);
    EndComparison(progress, outcome);
}

// A comparison that did not complete has already dropped its report and its result file.
void frmMain::EndComparison(CompareProgressBars& progress, const CompareOutcome& outcome) {
    // This writes the final values before the bars are hidden.
    progress.FlushNow();
    pbarTotal->hide();
    pbarFiles->hide();
    SetIdle();
    // Only a failure is reported. Every other outcome ends silently.
    if (outcome.kind == CompareOutcome::Failed)
        ctx_.messages->Show(QString::fromStdString(outcome.message), MessageIcon::Error);
}

ReportHost& frmMain::Reports() {
    // Built on first use and kept in reports_, so every later comparison reuses the same host. Its
    // callbacks capture this to show help topics, set lblProgress text and process events.
    if (!reports_) {
        ReportServices services{*ctx_.snapshots,
                                *ctx_.fileIcons,
                                *ctx_.shell,
                                *ctx_.drives,
                                *ctx_.messages,
                                *ctx_.savePicker,
                                *ctx_.settings,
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
