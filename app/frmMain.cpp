/*
 * Builds and runs the frameless main window: fixed-place picture buttons and labels, a drive list
 * with check boxes, one tab per drive and a single SnapShot list shared by all tabs. model_ holds
 * the drives and the listed SnapShots in the order of the rows and tabs, so an index maps straight
 * to a Drive or SnapshotEntry. SetBusy and SetIdle switch the controls for a running job, and
 * cmdStop's visibility is the busy state IsBusy reports. FillDrives rebuilds rows and tabs,
 * keeping ticks, current row and tab by drive letter.
 */
#include "app/frmMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include <string>
#include <utility>

#include "app/DataFollower.h"
#include "app/DriveIcons.h"
#include "app/ExitSequence.h"
#include "app/Hints.h"
#include "app/MainControls.h"
#include "app/Maker.h"
#include "app/MountFollower.h"
#include "app/StatusLine.h"
#include "app/WindowKeys.h"
#include "app/WindowLook.h"
#include "app/frmSplash.h"
#include "config/ExclusionLists.h"
#include "config/FirstRun.h"
#include "platform/qt/VisibleString.h"
#include "report/ReportHost.h"

namespace quorin {

namespace {

// Creates a child at the place and object name given by its MainControl entry; the window has a
// fixed size and uses no layouts.
template <class T>
T* place(QWidget* parent, const MainControl& control) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(control.name));
    w->setGeometry(control.place);
    return w;
}

QPushButton* pictureButton(QWidget* parent, const MainControl& control) {
    auto* b = place<QPushButton>(parent, control);
    b->setIcon(QIcon(QString::fromLatin1(control.picture)));
    const QRect where = control.place;
    // The icon leaves a margin inside the button: 13 pixels on buttons taller than 30, else 7;
    // e.g. 40×40 gives a 27-pixel icon, 24×24 gives 17.
    const int side = qMin(where.width(), where.height()) - (where.height() > 30 ? 13 : 7);
    b->setIconSize(QSize(side, side));
    b->setToolTip(QString::fromLatin1(control.hint));
    b->setAccessibleName(QString::fromLatin1(control.label));
    b->setAccessibleDescription(QString::fromLatin1(control.hint));
    // Tab focus only, so a mouse click on a button does not take the focus from the lists.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLabel* pictureLabel(QWidget* parent, const MainControl& control) {
    auto* l = place<QLabel>(parent, control);
    l->setPixmap(SvgPixmap(QString::fromLatin1(control.picture), control.place.size(), parent));
    return l;
}

QLabel* transparentLabel(QWidget* parent, const MainControl& control, double pointSize) {
    auto* l = place<QLabel>(parent, control);
    l->setFont(TrebuchetFont(pointSize));
    // Transparent so the painted background shows behind the text.
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setStyleSheet(QStringLiteral("background: transparent; color: #1e293b;"));
    return l;
}

}  // namespace

frmMain::frmMain(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ctx_(context) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Korvela Quorin"));
    setWindowIcon(QIcon(QString::fromLatin1(pictures::kScan)));
    setFixedSize(780, 550);
    exit_ = new ExitSequence(
        *this, ctx_.stopFlag, [this] { return IsBusy(); }, [this] { RunClosingSteps(); });
    // Popup menus and dialogs run through these members rather than exec directly, so another
    // runner can be set in their place.
    menuTracker_ = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
    dialogRunner_ = [](QDialog& dialog) { dialog.exec(); };
    CreateControls();
    ConnectControls();
    // The help keys are installed only when the context has a help object.
    if (ctx_.help) new WindowKeys(*ctx_.help, this);
    CentreOnScreen(*this);
}

frmMain::~frmMain() = default;

void frmMain::CreateControls() {
    cmdSettings = pictureButton(this, kCmdSettings);
    cmdCompare = pictureButton(this, kCmdCompare);
    cmdViewStats = pictureButton(this, kCmdViewStats);
    cmdDelete = pictureButton(this, kCmdDelete);
    cmdDeleteAll = pictureButton(this, kCmdDeleteAll);
    cdmAbout = pictureButton(this, kCdmAbout);
    cmdHelp = pictureButton(this, kCmdHelp);
    cmdMinimize = pictureButton(this, kCmdMinimize);
    cmdExit = pictureButton(this, kCmdExit);

    lblCmd = transparentLabel(this, kLblCmd, 14.25);
    lblWebLink = place<QLabel>(this, kLblWebLink);
    lblWebLink->setFont(TrebuchetFont(12));
    lblWebLink->setText(kMakerWebText);
    lblWebLink->setStyleSheet(QStringLiteral("color: #1d4ed8; text-decoration: underline; background: transparent;"));
    lblWebLink->setCursor(Qt::PointingHandCursor);
    lblWebLink->setToolTip(QString::fromLatin1(kLblWebLink.hint));
    // adjustSize fits the label to its text, so the clickable area covers only the link.
    lblWebLink->adjustSize();

    cmdScan = pictureButton(this, kCmdScan);
    cmdProps = pictureButton(this, kCmdProps);

    listDrives = place<QTreeWidget>(this, kListDrives);
    listDrives->setHeaderLabels({QStringLiteral("Drives")});
    listDrives->setRootIsDecorated(false);
    listDrives->setIconSize(QSize(16, 16));
    listDrives->setContextMenuPolicy(Qt::NoContextMenu);

    tabSnapShots = place<QTabWidget>(this, kTabSnapShots);
    tabSnapShots->setIconSize(QSize(16, 16));
    tabSnapShots->setUsesScrollButtons(true);

    // One list serves every tab: it lies over the tab strip's page, as a sibling above it.
    listSnaps = place<QTreeWidget>(this, kListSnaps);
    listSnaps->setHeaderLabels({QStringLiteral("Snapshot"), QStringLiteral("Comments")});
    listSnaps->setRootIsDecorated(false);
    listSnaps->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listSnaps->setIconSize(QSize(16, 16));
    listSnaps->setContextMenuPolicy(Qt::NoContextMenu);
    listSnaps->header()->resizeSection(0, 170);
    listSnaps->raise();

    lblProgress = transparentLabel(this, kLblProgress, 14.25);
    lblProgress->setText(kIdleProgressText);
    lblStatus = transparentLabel(this, kLblStatus, 9.75);
    // StatusLine takes lblStatus as its parent and lives as long as the label.
    statusLine_ = new StatusLine(lblStatus);
    pbarFiles = place<QProgressBar>(this, kPbarFiles);
    pbarTotal = place<QProgressBar>(this, kPbarTotal);
    for (QProgressBar* bar : {pbarFiles, pbarTotal}) {
        bar->setTextVisible(false);
        bar->hide();
    }
    cmdStop = pictureButton(this, kCmdStop);
    // cmdStop starts hidden: its visibility is the busy state that IsBusy reads.
    cmdStop->hide();
    imgPBOK = pictureLabel(this, kImgPBOK);
    imgPBWorking = pictureLabel(this, kImgPBWorking);
    imgPBWorking->hide();
}

void frmMain::ConnectControls() {
    connect(cmdScan, &QPushButton::clicked, this, &frmMain::ScanCommand);
    connect(cmdCompare, &QPushButton::clicked, this, &frmMain::CompareCommand);
    connect(cmdStop, &QPushButton::clicked, this, &frmMain::StopCommand);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::ExitCommand);
    connect(cmdProps, &QPushButton::clicked, this, &frmMain::DrivePropertiesCommand);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMain::HelpCommand);
    connect(cmdMinimize, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMain::DeleteCommand);
    connect(cmdDeleteAll, &QPushButton::clicked, this, &frmMain::DeleteAllCommand);
    connect(cmdViewStats, &QPushButton::clicked, this, &frmMain::StatsCommand);
    connect(listSnaps, &QTreeWidget::itemDoubleClicked, this, &frmMain::StatsCommand);
    // The row under the double-click, not the current one: a click on a check box leaves the
    // current row where it was.
    connect(listDrives, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* row) {
        // Checked becomes Unchecked; any other state becomes Checked.
        row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(tabSnapShots, &QTabWidget::currentChanged, this, &frmMain::RefreshSnapshots);
    // A click on the tab that is already selected refreshes the list too.
    connect(tabSnapShots, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == tabSnapShots->currentIndex()) RefreshSnapshots();
    });
    connect(cdmAbout, &QPushButton::clicked, this, &frmMain::AboutCommand);
    connect(cmdSettings, &QPushButton::clicked, this, &frmMain::SettingsCommand);
    // Mouse moves reach the window only over its background, where they clear the hint; a
    // control with a hint sets it when the mouse enters it.
    setMouseTracking(true);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setAttribute(Qt::WA_NoMousePropagation);
        // Only controls that HintFor knows are filtered for their hints; every child still stops
        // mouse propagation.
        if (!HintFor(child->objectName()).isEmpty()) child->installEventFilter(this);
    }
    // Mouse events on the rows arrive at the viewports, so each list and its viewport are both
    // filtered.
    listDrives->viewport()->installEventFilter(this);
    listDrives->installEventFilter(this);
    listSnaps->viewport()->installEventFilter(this);
    listSnaps->installEventFilter(this);
}

bool frmMain::Load(frmSplash* splash) {
    setCursor(Qt::WaitCursor);
    if (splash) {
        splash->show();
        splash->raise();
    }
    StopFlag() = false;
    // The drive component and AppFolder come with the context; the Data folder is resolved here.
    const Status data = ctx_.PrepareDataFolder();
    // On failure the wait cursor is reset and the splash closed before the error box shows, and
    // Load returns false.
    if (!data) {
        unsetCursor();
        if (splash) splash->close();
        ctx_.messages->Show(QString::fromStdString(data.message()), MessageIcon::Error);
        return false;
    }
    FillDrives();
    if (ctx_.mountNotifier) new MountFollower(*this, *ctx_.mountNotifier);
    if (ctx_.dataNotifier) new DataFollower(*this, *ctx_.dataNotifier, ctx_.dataFolder);
    // A settings file salvaged from damage may have lost FirstRun: its surviving values stay.
    const bool salvaged = !ctx_.settingsNotice.empty();
    const Result<bool> defaults =
        WriteFirstRunDefaults(*ctx_.settings, ctx_.drives->Drives(), UserCacheFolder(), salvaged);
    // A failed save of the defaults is told but does not stop the load.
    if (!defaults)
        ctx_.messages->Show(
            QStringLiteral("The settings could not be saved: ") + QString::fromStdString(defaults.message()),
            MessageIcon::Error);
    BuildMenus();
    RefreshSnapshots();
    // processEvents lets the window paint before the splash closes.
    QCoreApplication::processEvents();
    unsetCursor();
    if (splash) splash->close();
    return true;
}

void frmMain::FillDrives() {
    // The ticks, the current row and the selected tab, by drive: they stay with the drives that remain.
    std::string checked;
    for (int i = 0; i < listDrives->topLevelItemCount(); ++i)
        if (const Drive* drive = model_.DriveAt(i); drive && listDrives->topLevelItem(i)->checkState(0) == Qt::Checked)
            checked += drive->letter;
    const Drive* currentDrive = DriveOfRow(listDrives->currentItem());
    // char(0) stands for no current row and matches no drive letter.
    const char current = currentDrive ? currentDrive->letter : char(0);
    const char selected = SelectedDriveLetter();
    // The tab signals stay blocked while tabs are removed and added, so currentChanged does not
    // refresh the list at each step; callers refresh where needed.
    const QSignalBlocker blockTabs(tabSnapShots);
    listDrives->clear();
    while (tabSnapShots->count() > 0) delete tabSnapShots->widget(0);
    model_.drives = ctx_.drives->Drives();
    int selectTab = -1;
    for (const Drive& drive : model_.drives) {
        const QString path = VisibleString(drive.path());
        // A place kept for its SnapShots says why it can't be scanned; the path stays the text's start.
        const QString volume = drive.ready         ? VisibleString(drive.volumeName)
                               : NotMounted(drive) ? kNotMountedMark
                                                   : QString();
        const QIcon icon = DriveIcon(DriveIconKey(drive.type));
        auto* row = new QTreeWidgetItem(listDrives, {path + QLatin1Char(' ') + volume});
        if (NotMounted(drive) && !drive.mountPoint.empty())
            row->setToolTip(0, NotMountedText(VisibleString(drive.mountPoint.native())));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A drive keeps its tick if its letter was ticked before the refill; new drives start
        // unticked.
        row->setCheckState(0, checked.find(drive.letter) != std::string::npos ? Qt::Checked : Qt::Unchecked);
        row->setIcon(0, icon);
        const int tab = tabSnapShots->addTab(new QWidget, icon, path);
        const bool isC = drive.letter == 'C';
        // The previously selected drive wins; C is chosen only while no tab is picked yet. With
        // drives C and D and D selected before, C is picked first and D then replaces it.
        if (drive.letter == selected || (isC && selectTab < 0)) selectTab = tab;
        // The current row follows the old current drive, else falls to C while no row is current;
        // a later match of the old drive still replaces C.
        if (drive.letter == current || (isC && !listDrives->currentItem())) listDrives->setCurrentItem(row);
    }
    // With no selected drive and no C, the tab widget keeps the index that adding the tabs gave
    // it.
    if (selectTab >= 0) tabSnapShots->setCurrentIndex(selectTab);
    listDrives->resizeColumnToContents(0);
}

void frmMain::BuildMenus() {
    driveMenu_ = std::make_unique<QMenu>();
    driveMenu_->setObjectName(QStringLiteral("DriveMenu"));
    // Each action carries its menu id as data, by which the chosen action is told apart.
    driveMenu_->addAction(QStringLiteral("Scan"))->setData(int(kDriveMenuScan));
    driveMenu_->addSeparator();
    driveMenu_->addAction(QStringLiteral("Properties"))->setData(int(kDriveMenuProperties));

    snapShotMenu_ = std::make_unique<QMenu>();
    snapShotMenu_->setObjectName(QStringLiteral("SnapShotMenu"));
    snapShotMenu_->addAction(QStringLiteral("Set Comment"))->setData(int(kSnapMenuSetComment));
    snapShotMenu_->addAction(QStringLiteral("Compare"))->setData(int(kSnapMenuCompare));
    snapShotMenu_->addAction(QStringLiteral("Latest changes"))->setData(int(kSnapMenuLatestChanges));
    snapShotMenu_->addAction(QStringLiteral("Compare with the drive now"))->setData(int(kSnapMenuCompareNow));
    snapShotMenu_->addSeparator();
    snapShotMenu_->addAction(QStringLiteral("Delete"))->setData(int(kSnapMenuDelete));
}

// isVisibleTo(this), not isVisible: the window counts as busy while minimized or hidden, since the
// button stays shown relative to it.
bool frmMain::IsBusy() const { return cmdStop->isVisibleTo(this); }

void frmMain::SetBusy(const QString& progressText) {
    cmdScan->setEnabled(false);
    cmdCompare->setEnabled(false);
    cmdStop->show();
    imgPBOK->hide();
    imgPBWorking->show();
    listDrives->setEnabled(false);
    cmdProps->setEnabled(false);
    cmdSettings->setEnabled(false);
    // The stop flag is cleared at each start, so a stop left from the last job does not end this
    // one at once.
    StopFlag() = false;
    lblProgress->setText(progressText);
}

void frmMain::SetIdle() {
    cmdScan->setEnabled(true);
    cmdCompare->setEnabled(true);
    cmdStop->hide();
    imgPBOK->show();
    imgPBWorking->hide();
    listDrives->setEnabled(true);
    cmdProps->setEnabled(true);
    cmdSettings->setEnabled(true);
    lblProgress->setText(kIdleProgressText);
    statusLine_->Clear();
    // Cleared again on idle, so the stop that ended the job is not left set.
    StopFlag() = false;
    // SetIdle ends with RefreshSnapshots, so the list shows the store as it is after the job.
    RefreshSnapshots();
}

WorkContext frmMain::MakeWorkContext() {
    WorkContext work;
    work.stopFlag = &ctx_.stopFlag;
    // yield processes pending events between the job's steps, keeping the window responsive.
    work.yield = [] { QCoreApplication::processEvents(); };
    // The status callback holds a QPointer, so a call after the StatusLine is gone is dropped.
    work.status = [line = QPointer<StatusLine>(statusLine_)](std::string_view text) {
        if (line) line->Show(text);
    };
    return work;
}

char frmMain::SelectedDriveLetter() const {
    // Tabs are added in model_.drives order, so the tab index is the drive index; 0 means no
    // drive.
    const Drive* drive = model_.DriveAt(tabSnapShots->currentIndex());
    return drive ? drive->letter : char(0);
}

void frmMain::RefreshSnapshots() {
    listSnaps->clear();
    // listedLetter and snapshots are reset first, so on an error or with no drive the model says
    // nothing is listed.
    model_.listedLetter = 0;
    model_.snapshots.clear();
    const char letter = SelectedDriveLetter();
    if (!letter || !ctx_.snapshots) return;
    const QIcon icon = SnapshotRowIcon();
    QList<QTreeWidgetItem*> rows;
    auto entries = ctx_.snapshots->List(letter);
    if (!entries) {
        ctx_.messages->Show(QString::fromStdString(entries.message()), MessageIcon::Error);
        return;
    }
    model_.listedLetter = letter;
    model_.snapshots = std::move(entries.value());
    for (const SnapshotEntry& entry : model_.snapshots) {
        auto* row = new QTreeWidgetItem({VisibleString(entry.displayName), VisibleString(entry.comment)});
        row->setIcon(0, icon);
        rows << row;
    }
    listSnaps->addTopLevelItems(rows);
    // A current row from the start, so that Enter, Stats and the menu key always have one; left
    // unselected, so that Delete and Compare act on no SnapShot the user did not pick.
    if (!rows.isEmpty()) listSnaps->setCurrentItem(rows.front(), 0, QItemSelectionModel::NoUpdate);
}

void frmMain::ReloadSnapshots() {
    const char letter = SelectedDriveLetter();
    std::vector<std::string> selected;
    std::string current;
    // Selection is carried over only if the list still shows this drive's SnapShots; after a tab
    // change it starts fresh.
    if (letter && letter == model_.listedLetter) {
        for (QTreeWidgetItem* row : listSnaps->selectedItems())
            if (const int i = listSnaps->indexOfTopLevelItem(row); i >= 0 && std::size_t(i) < model_.snapshots.size())
                selected.push_back(model_.snapshots[std::size_t(i)].displayName);
        if (const int i = listSnaps->indexOfTopLevelItem(listSnaps->currentItem());
            i >= 0 && std::size_t(i) < model_.snapshots.size())
            current = model_.snapshots[std::size_t(i)].displayName;
    }
    RefreshSnapshots();
    if (current.empty() && selected.empty()) return;
    // Rows are found again by display name, so a SnapShot that moved keeps its place in the
    // selection; a name with no row is passed over.
    if (QTreeWidgetItem* row = listSnaps->topLevelItem(model_.SnapshotIndex(current)))
        listSnaps->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    for (const std::string& name : selected)
        if (QTreeWidgetItem* row = listSnaps->topLevelItem(model_.SnapshotIndex(name))) row->setSelected(true);
}

void frmMain::MakeSnapshotRowCurrent(const std::string& displayName) {
    if (QTreeWidgetItem* row = listSnaps->topLevelItem(model_.SnapshotIndex(displayName)))
        listSnaps->setCurrentItem(row);
}

const Drive* frmMain::DriveOfRow(QTreeWidgetItem* row) const {
    // No row gives null; otherwise the row's index is the drive's index in model_.
    return row ? model_.DriveAt(listDrives->indexOfTopLevelItem(row)) : nullptr;
}

QStringList frmMain::CheckedDrivePaths() const {
    QStringList paths;
    for (int i = 0; i < listDrives->topLevelItemCount(); ++i) {
        const Drive* drive = model_.DriveAt(i);
        if (drive && listDrives->topLevelItem(i)->checkState(0) == Qt::Checked)
            paths << QString::fromStdString(drive->path());
    }
    return paths;
}

QString frmMain::CurrentDrivePath() const {
    const Drive* drive = DriveOfRow(listDrives->currentItem());
    return drive ? QString::fromStdString(drive->path()) : QString();
}

bool frmMain::SelectDriveTab(char letter) {
    const int tab = model_.DriveIndex(letter);
    // Returns false, leaving the tab unchanged, when the letter has no drive or its index has no
    // tab.
    if (tab < 0 || tab >= tabSnapShots->count()) return false;
    tabSnapShots->setCurrentIndex(tab);
    return true;
}

void frmMain::ShowHint(const QString& text) { lblCmd->setText(text); }

void frmMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // background_ caches the rendered picture; with the window's fixed size it is drawn once.
    PaintBackground(painter, *this, QString::fromLatin1(pictures::kMainWindow), background_);
}

}  // namespace quorin
