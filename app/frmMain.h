#pragma once
// The main window: the drive list, one tab per drive, the SnapShot list of the selected tab's
// drive, the command buttons, and the busy and idle states. It owns the popup menus and the exit
// sequence for the run. Controls carry the names of app/MainControls.h, also as object names; what
// they show is held in a MainModel, which the commands read.
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CompareProgressBars.h"
#include "app/MainModel.h"
#include "compare/CompareSnapshots.h"
#include "scan/ScanCommand.h"
#include "store/SnapshotStore.h"
#include "store/Work.h"

class QAction;
class QDialog;
class QKeyEvent;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorin {

class ExitSequence;
class ReportHost;
class StatusLine;
class frmSplash;

inline const QString kIdleProgressText =
    QStringLiteral("Start working by Scanning  drives or Comparing existing SnapShots");
// The progress texts of the busy window.
inline const QString kScanningText = QStringLiteral("Scanning... Please wait...");
inline const QString kComparingText = QStringLiteral("Comparing... Please wait...");
inline const QString kStopQuestion = QStringLiteral("Are you sure you want to stop the current process ?");
inline const QString kDriveNotReady = QStringLiteral("Drive is not ready!");
// The Linux words beside "not ready": a known place where nothing is mounted now.
inline const QString kNotMountedMark = QStringLiteral("(not mounted)");
inline QString NotMountedText(const QString& mountPoint) { return mountPoint + QStringLiteral(" is not mounted."); }
inline const QString kCantDeleteWhileBusy = QStringLiteral("Can't delete while scaning or comparing !");
inline const QString kDeleteSelectedQuestion = QStringLiteral("Are you sure you want to delete selected snapshots?");
inline const QString kDeleteAllQuestion =
    QStringLiteral("Are you sure you want to delete all snapshots for current drive ?");
// The question, then the drive and the SnapShots it would delete, each with its comment (the
// first ten; the rest counted).
QString DeleteQuestion(const QString& question, char letter, const std::vector<SnapshotEntry>& snapshots);

// Ids of the popup menu items; the gaps are the separators. "Latest changes" and "Compare with
// the drive now", which came later, stand under Compare with ids of their own.
enum DriveMenuId { kDriveMenuScan = 1, kDriveMenuProperties = 3 };
enum SnapShotMenuId {
    kSnapMenuSetComment = 1,
    kSnapMenuCompare = 2,
    kSnapMenuDelete = 4,
    kSnapMenuLatestChanges = 5,
    kSnapMenuCompareNow = 6
};

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(AppContext& context, QWidget* parent = nullptr);
    ~frmMain() override;

    // The load of the window: drives, tabs, first-run defaults, menus, SnapShot list. Shows a
    // message and returns false when the Data folder can't be made to work.
    bool Load(frmSplash* splash = nullptr);

    // Busy exactly while cmdStop is visible.
    bool IsBusy() const;
    void SetBusy(const QString& progressText);
    void SetIdle();
    bool& StopFlag() { return ctx_.stopFlag; }
    AppContext& context() { return ctx_; }
    // For long work started from this window: the stop flag, a yield that processes the
    // window's events, and lblStatus as the status line.
    WorkContext MakeWorkContext();

    // The SnapShot list refresh (the Click of tabSnapShots).
    void RefreshSnapshots();
    // The list read again for SnapShots made or deleted elsewhere: the rows the user selected and
    // the current row stay where their SnapShots remain.
    void ReloadSnapshots();
    // One row and one tab per drive. Listed again after a mount or an unmount, the drives that
    // remain keep their ticks, the current row and the selected tab; otherwise C: is selected.
    void FillDrives();
    // The letter of the selected tab's drive, or 0 when there is no tab.
    char SelectedDriveLetter() const;
    // "C:" of each checked drive row, in list order.
    QStringList CheckedDrivePaths() const;
    // "C:" of the current drive row, or "" when there is none.
    QString CurrentDrivePath() const;
    // Selects the tab of the drive `letter`; false when there is none.
    bool SelectDriveTab(char letter);

    // Commands of the buttons and menus.
    void ScanCommand();
    // The walk of the named drives, with the files so far (and, from the drives' latest
    // SnapShots, how far and how long) on the progress line.
    ScanOutcome ScanWithProgress(const std::vector<std::string>& names, const ScanSources& sources);
    void CompareCommand();
    // "Latest changes": the previous SnapShot of the listed drive against the latest, at once.
    void LatestChangesCommand();
    // "Compare with the drive now": the current SnapShot against the drive as it is. A SnapShot of
    // format 2 is compared with the drive as it is read, and none is written; an older one through
    // a SnapShot taken as Scan takes one (with its progress and Stop) and deleted once compared.
    void CompareWithNowCommand();
    // The drive read while it is compared: the scan's progress on the progress line, the
    // comparison's bars, Stop for both; a completed one leaves its Trace Report open.
    void RunCompareWithNow(const std::string& snapshot, const Drive& drive);
    // The machine's owner names, and its package database when changes are to be explained.
    struct ComparisonAids {
        std::unique_ptr<OwnerNames> owners;
        std::unique_ptr<PackageDatabase> packages;
    };
    ComparisonAids AidsForComparison() const;
    // The progress bars hidden, the idle state, and a failure told.
    void EndComparison(CompareProgressBars& progress, const CompareOutcome& outcome);
    // The SnapShot a command on one SnapShot acts on: the current row, else the first selected.
    const SnapshotEntry* CurrentSnapshot() const;
    // Runs a comparison of two SnapShots of a drive with the progress bars; a completed one
    // leaves its Trace Report open.
    void RunCompare(const std::string& first, const std::string& second, char driveLetter);
    // The one Trace Report of the program.
    ReportHost& Reports();
    void StopCommand();
    void ExitCommand();
    void DrivePropertiesCommand();
    void HelpCommand();
    void AboutCommand();
    void SettingsCommand();
    // The hint line (lblCmd).
    void ShowHint(const QString& text);
    void WebLinkCommand();
    void RunDriveMenu(int id);
    // The SnapShot list commands.
    void DeleteCommand();
    void DeleteAllCommand();
    void StatsCommand();
    // Seam: how the stats dialog and the About box are shown (default: modally).
    void setDialogRunner(std::function<void(QDialog&)> runner) { dialogRunner_ = std::move(runner); }
    void RunSnapShotMenu(int id);

    // Seams: how the program ends (default: the process ends on the spot) and how a popup menu
    // is shown (default: QMenu::exec at the cursor, returning the chosen action or null).
    void setProgramEnd(std::function<void()> end);
    void setMenuTracker(std::function<QAction*(QMenu&, const QPoint&)> tracker) { menuTracker_ = std::move(tracker); }

    QMenu* DriveMenu() const { return driveMenu_.get(); }
    QMenu* SnapShotMenu() const { return snapShotMenu_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void BuildMenus();
    void DeleteSnapshots(bool allRows, const QString& question);
    void ShowPopup(QMenu* menu, const std::function<void(int)>& run, const QPoint& at);
    bool SnapshotListKey(const QKeyEvent& key);
    void MakeSnapshotRowCurrent(const std::string& displayName);
    // The drive of a row of listDrives, or null.
    const Drive* DriveOfRow(QTreeWidgetItem* row) const;
    void RunClosingSteps();

    // Controls, in the places of the window's layout.
    QPushButton* cmdSettings = nullptr;
    QPushButton* cmdCompare = nullptr;
    QPushButton* cmdViewStats = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdDeleteAll = nullptr;
    QPushButton* cdmAbout = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdMinimize = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblCmd = nullptr;
    QLabel* lblWebLink = nullptr;
    QPushButton* cmdScan = nullptr;
    QPushButton* cmdProps = nullptr;
    QTreeWidget* listDrives = nullptr;
    QTabWidget* tabSnapShots = nullptr;
    QTreeWidget* listSnaps = nullptr;
    QLabel* lblProgress = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* pbarFiles = nullptr;
    QProgressBar* pbarTotal = nullptr;
    QPushButton* cmdStop = nullptr;
    QLabel* imgPBOK = nullptr;
    QLabel* imgPBWorking = nullptr;

    AppContext& ctx_;
    MainModel model_;
    ExitSequence* exit_ = nullptr;
    StatusLine* statusLine_ = nullptr;  // lblStatus during a scan; a child of the label
    std::unique_ptr<ReportHost> reports_;
    std::unique_ptr<QMenu> driveMenu_;
    std::unique_ptr<QMenu> snapShotMenu_;
    std::function<QAction*(QMenu&, const QPoint&)> menuTracker_;
    std::function<void(QDialog&)> dialogRunner_;
    QPixmap background_;
    QPoint dragOffset_;
    bool dragging_ = false;
    bool closed_ = false;
};

}  // namespace quorin
