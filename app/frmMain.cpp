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
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>

#include "app/DriveIcons.h"
#include "app/FirstRun.h"
#include "settings/frmExclude.h"
#include "app/Hints.h"
#include "app/Maker.h"
#include "app/MountFollower.h"
#include "app/StatusLine.h"
#include "app/WindowLook.h"
#include "app/frmSplash.h"
#include "report/ReportHost.h"

namespace quorin {

namespace {

template <class T>
T* place(QWidget* parent, const char* name, QRect where) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(where);
    return w;
}

QPushButton* pictureButton(QWidget* parent, const char* name, QRect where, const QString& picture,
                           const QString& hint) {
    auto* b = place<QPushButton>(parent, name, where);
    b->setIcon(QIcon(picture));
    const int side = qMin(where.width(), where.height()) - (where.height() > 30 ? 13 : 7);
    b->setIconSize(QSize(side, side));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLabel* transparentLabel(QWidget* parent, const char* name, QRect where, double pointSize) {
    auto* l = place<QLabel>(parent, name, where);
    l->setFont(TrebuchetFont(pointSize));
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setStyleSheet(QStringLiteral("background: transparent; color: #1e293b;"));
    return l;
}

}  // namespace

frmMain::frmMain(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ctx_(context) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Korvela Quorin"));
    setWindowIcon(QIcon(QStringLiteral(":/buttons/scan.svg")));
    setFixedSize(780, 550);
    programEnd_ = [] { std::_Exit(0); };
    menuTracker_ = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
    dialogRunner_ = [](QDialog& dialog) { dialog.exec(); };
    CreateControls();
    ConnectControls();
    CentreOnScreen(*this);
}

frmMain::~frmMain() = default;

void frmMain::CreateControls() {
    cmdSettings = pictureButton(this, "cmdSettings", {16, 80, 81, 57}, QStringLiteral(":/buttons/settings.svg"),
                                QStringLiteral("Open Settings dialog"));
    cmdCompare = pictureButton(this, "cmdCompare", {208, 80, 81, 57}, QStringLiteral(":/buttons/compare.svg"),
                               QStringLiteral("Select SnapShot that you want to Compare"));
    cmdViewStats = pictureButton(this, "cmdViewStats", {296, 80, 81, 57}, QStringLiteral(":/buttons/stats.svg"),
                                 QStringLiteral("View/Edit selected SnapShot stats and comments"));
    cmdDelete = pictureButton(this, "cmdDelete", {384, 80, 81, 57}, QStringLiteral(":/buttons/delete.svg"),
                              QStringLiteral("Delete selected SnapShots"));
    cmdDeleteAll = pictureButton(this, "cmdDeleteAll", {472, 80, 81, 57}, QStringLiteral(":/buttons/delete-all.svg"),
                                 QStringLiteral("Delete ALL SnapShots for current drive"));
    cdmAbout = pictureButton(this, "cdmAbout", {600, 80, 81, 57}, QStringLiteral(":/buttons/about.svg"),
                             QStringLiteral("About"));
    cmdHelp = pictureButton(this, "cmdHelp", {688, 80, 81, 57}, QStringLiteral(":/buttons/help.svg"),
                            QStringLiteral("Help dialog"));
    cmdMinimize = pictureButton(this, "cmdMinimize", {664, 8, 49, 25}, QStringLiteral(":/buttons/minimize.svg"),
                                QStringLiteral("Minimize to taskbar"));
    cmdExit = pictureButton(this, "cmdExit", {720, 8, 49, 25}, QStringLiteral(":/buttons/exit.svg"),
                            QStringLiteral("Exit"));

    lblCmd = transparentLabel(this, "lblCmd", {24, 144, 569, 25}, 14.25);
    lblWebLink = place<QLabel>(this, "lblWebLink", {608, 144, 0, 0});
    lblWebLink->setFont(TrebuchetFont(12));
    lblWebLink->setText(kMakerWebText);
    lblWebLink->setStyleSheet(QStringLiteral("color: #1d4ed8; text-decoration: underline; background: transparent;"));
    lblWebLink->setCursor(Qt::PointingHandCursor);
    lblWebLink->setToolTip(QStringLiteral("Visit Korvela on Web"));
    lblWebLink->adjustSize();

    cmdScan = pictureButton(this, "cmdScan", {16, 184, 81, 57}, QStringLiteral(":/buttons/scan.svg"),
                            QStringLiteral("Make SnapShot for checked drives"));
    cmdProps = pictureButton(this, "cmdProps", {104, 184, 81, 57}, QStringLiteral(":/buttons/properties.svg"),
                             QStringLiteral("Display selected drive properties"));

    listDrives = place<QTreeWidget>(this, "listDrives", {16, 252, 169, 201});
    listDrives->setHeaderLabels({QStringLiteral("Drives")});
    listDrives->setRootIsDecorated(false);
    listDrives->setIconSize(QSize(16, 16));
    listDrives->setContextMenuPolicy(Qt::NoContextMenu);

    tabSnapShots = place<QTabWidget>(this, "tabSnapShots", {208, 184, 561, 273});
    tabSnapShots->setIconSize(QSize(16, 16));
    tabSnapShots->setUsesScrollButtons(true);

    // One list serves every tab: it lies over the tab strip's page, as a sibling above it.
    listSnaps = place<QTreeWidget>(this, "listSnaps", {216, 216, 545, 233});
    listSnaps->setHeaderLabels({QStringLiteral("Snapshot"), QStringLiteral("Comments")});
    listSnaps->setRootIsDecorated(false);
    listSnaps->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listSnaps->setIconSize(QSize(16, 16));
    listSnaps->setContextMenuPolicy(Qt::NoContextMenu);
    listSnaps->header()->resizeSection(0, 170);
    listSnaps->raise();

    lblProgress = transparentLabel(this, "lblProgress", {16, 472, 737, 25}, 14.25);
    lblProgress->setText(kIdleProgressText);
    lblStatus = transparentLabel(this, "lblStatus", {16, 504, 633, 33}, 9.75);
    statusLine_ = new StatusLine(lblStatus);
    pbarFiles = place<QProgressBar>(this, "pbarFiles", {16, 504, 625, 12});
    pbarTotal = place<QProgressBar>(this, "pbarTotal", {16, 525, 625, 15});
    for (QProgressBar* bar : {pbarFiles, pbarTotal}) {
        bar->setTextVisible(false);
        bar->hide();
    }
    cmdStop = pictureButton(this, "cmdStop", {656, 502, 57, 40}, QStringLiteral(":/buttons/stop.svg"),
                            QStringLiteral("STOP the current process"));
    cmdStop->hide();
    imgPBOK = place<QLabel>(this, "imgPBOK", {728, 504, 32, 32});
    imgPBOK->setPixmap(SvgPixmap(QStringLiteral(":/signs/idle.svg"), QSize(32, 32), this));
    imgPBWorking = place<QLabel>(this, "imgPBWorking", {728, 504, 32, 32});
    imgPBWorking->setPixmap(SvgPixmap(QStringLiteral(":/signs/busy.svg"), QSize(32, 32), this));
    imgPBWorking->hide();

    tmrExit = new QTimer(this);
    tmrExit->setObjectName(QStringLiteral("tmrExit"));
    tmrExit->setInterval(100);
    tmrEND = new QTimer(this);
    tmrEND->setObjectName(QStringLiteral("tmrEND"));
    tmrEND->setInterval(1000);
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
    connect(listDrives, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (QTreeWidgetItem* row = listDrives->currentItem())
            row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(tmrExit, &QTimer::timeout, this, &frmMain::OnExitTick);
    connect(tmrEND, &QTimer::timeout, this, &frmMain::OnEndTick);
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
        if (!HintFor(child->objectName()).isEmpty()) child->installEventFilter(this);
    }
    listDrives->viewport()->installEventFilter(this);
    listSnaps->viewport()->installEventFilter(this);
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
    if (!data) {
        unsetCursor();
        if (splash) splash->close();
        ctx_.messages->Show(QString::fromStdString(data.message()), MessageIcon::Error);
        return false;
    }
    FillDrives();
    if (ctx_.mountNotifier) new MountFollower(*this, *ctx_.mountNotifier);
    ApplyFirstRunDefaults(*ctx_.settings, [this] { WriteDefaultExclusionLists(); });
    BuildMenus();
    RefreshSnapshots();
    QCoreApplication::processEvents();
    unsetCursor();
    if (splash) splash->close();
    return true;
}

void frmMain::FillDrives() {
    const QStringList checked = CheckedDrivePaths();
    const QString current = CurrentDrivePath();
    const QString selected = tabSnapShots->tabText(tabSnapShots->currentIndex());
    const QSignalBlocker blockTabs(tabSnapShots);
    listDrives->clear();
    while (tabSnapShots->count() > 0) delete tabSnapShots->widget(0);
    int selectTab = -1;
    for (const Drive& drive : ctx_.drives->Drives()) {
        const QString path = QString::fromStdString(drive.path());
        const QString volume = drive.ready ? QString::fromStdString(drive.volumeName) : QString();
        const QIcon icon = DriveIcon(DriveIconKey(drive.type));
        auto* row = new QTreeWidgetItem(listDrives, {path + QLatin1Char(' ') + volume});
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(0, checked.contains(path) ? Qt::Checked : Qt::Unchecked);
        row->setIcon(0, icon);
        const int tab = tabSnapShots->addTab(new QWidget, icon, path);
        if (path == selected || (path == QLatin1String("C:") && selectTab < 0)) selectTab = tab;
        if (path == current || (path == QLatin1String("C:") && !listDrives->currentItem()))
            listDrives->setCurrentItem(row);
    }
    if (selectTab >= 0) tabSnapShots->setCurrentIndex(selectTab);
    listDrives->resizeColumnToContents(0);
}

void frmMain::WriteDefaultExclusionLists() {
    // The dialogs are never shown: their Default and OK actions write the lists.
    for (const ExcludeSetup* setup : {&kExcludeS, &kExcludeT}) {
        frmExclude dialog(*setup, SettingsServicesOf(ctx_), this);
        dialog.DefaultCommand();
        dialog.OkCommand();
    }
}

void frmMain::BuildMenus() {
    driveMenu_ = std::make_unique<QMenu>();
    driveMenu_->setObjectName(QStringLiteral("DriveMenu"));
    driveMenu_->addAction(QStringLiteral("Scan"))->setData(int(kDriveMenuScan));
    driveMenu_->addSeparator();
    driveMenu_->addAction(QStringLiteral("Properties"))->setData(int(kDriveMenuProperties));

    snapShotMenu_ = std::make_unique<QMenu>();
    snapShotMenu_->setObjectName(QStringLiteral("SnapShotMenu"));
    snapShotMenu_->addAction(QStringLiteral("Set Comment"))->setData(int(kSnapMenuSetComment));
    snapShotMenu_->addAction(QStringLiteral("Compare"))->setData(int(kSnapMenuCompare));
    snapShotMenu_->addSeparator();
    snapShotMenu_->addAction(QStringLiteral("Delete"))->setData(int(kSnapMenuDelete));
}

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
    StopFlag() = false;
    RefreshSnapshots();
}

WorkContext frmMain::MakeWorkContext() {
    WorkContext work;
    work.stopFlag = &ctx_.stopFlag;
    work.yield = [] { QCoreApplication::processEvents(); };
    work.status = [line = QPointer<StatusLine>(statusLine_)](std::string_view text) {
        if (line) line->Show(text);
    };
    return work;
}

char frmMain::SelectedDriveLetter() const {
    const int tab = tabSnapShots->currentIndex();
    if (tab < 0) return 0;
    const QString caption = tabSnapShots->tabText(tab);
    return caption.isEmpty() ? char(0) : caption.front().toLatin1();
}

void frmMain::RefreshSnapshots() {
    listSnaps->clear();
    const char letter = SelectedDriveLetter();
    if (!letter || !ctx_.snapshots) return;
    const QIcon icon = SnapshotRowIcon();
    QList<QTreeWidgetItem*> rows;
    for (const SnapshotEntry& entry : ctx_.snapshots->List(letter)) {
        auto* row = new QTreeWidgetItem({QString::fromStdString(entry.displayName), QString::fromStdString(entry.comment)});
        row->setIcon(0, icon);
        rows << row;
    }
    listSnaps->addTopLevelItems(rows);
}

QStringList frmMain::CheckedDrivePaths() const {
    QStringList paths;
    for (int i = 0; i < listDrives->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = listDrives->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked) paths << row->text(0).left(2);
    }
    return paths;
}

QString frmMain::CurrentDrivePath() const {
    const QTreeWidgetItem* row = listDrives->currentItem();
    return row ? row->text(0).left(2) : QString();
}

bool frmMain::SelectDriveTab(const QString& drivePath) {
    for (int i = 0; i < tabSnapShots->count(); ++i) {
        if (tabSnapShots->tabText(i) == drivePath) {
            tabSnapShots->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void frmMain::ShowHint(const QString& text) { lblCmd->setText(text); }

void frmMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBackground(painter, *this, QStringLiteral(":/windows/main.svg"), background_);
}

}  // namespace quorin
