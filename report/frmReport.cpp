#include "report/frmReport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "config/SettingsKeys.h"
#include "config/Switches.h"
#include "platform/qt/Help.h"
#include "platform/qt/VisibleString.h"
#include "report/FolderTreeModel.h"
#include "report/ModifiedListModel.h"
#include "report/MovedListModel.h"
#include "report/ReportNumbers.h"
#include "report/ReportPictures.h"
#include "report/TreeLoader.h"
#include "resources/Pictures.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotStore.h"

namespace quorin {

namespace {

constexpr QSize kWindowSize(784, 538);
constexpr QSize kHelpSize(81, 57);
constexpr int kSecondWidth = 213;
constexpr int kHelpMargin = 10;
constexpr QColor kBackground(254, 255, 239);
constexpr int kMovedTab = 3;
constexpr int kNotComparedTab = 4;

QFont captionFont() {
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPointSizeF(14.25);
    return font;
}

QLabel* picture(QWidget* parent, const char* name, const QRect& place, const QPixmap& pixmap) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setScaledContents(true);
    if (!pixmap.isNull()) label->setPixmap(pixmap);
    return label;
}

QLabel* caption(QWidget* parent, const char* name, QPoint at, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(captionFont());
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(at);
    label->adjustSize();
    return label;
}

// Moved files are read in one go; the window serves its events now and then meanwhile.
constexpr long long kMovesPerYield = 10000;

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

frmReport::frmReport(ReportServices services, QWidget* parent)
    : QWidget(parent, Qt::Window),
      services_(std::move(services)),
      fileImages_(images_, services_.icons),
      menuTracker_([](QMenu& menu, const QPoint& at) { return menu.exec(at); }) {
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Trace Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);

    BuildHeader();
    BuildTabs();
    BuildFileMenu();
    BuildMissingMenu();
    BuildNotComparedMenu();
    setMinimumSize(kWindowSize);
    resize(kWindowSize);
    ApplyLayout();

    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &frmReport::SaveReportAs);
    // A window of its own, so it closes as other windows of the desktop do from the keyboard.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
}

// Hidden while its pictures are still there: the views ask for them as they go.
frmReport::~frmReport() {
    hide();
    Unload();
}

void frmReport::BuildHeader() {
    // Created back to front: the strip lies behind the pictures, the captions and the button.
    imgMid = picture(this, "imgMid", QRect(0, 4, 79, 71), ReportPicture(pictures::kReportStrip, {79, 71}));
    imgFirst = picture(this, "imgFirst", QRect(0, 0, 566, 75), ReportPicture(pictures::kReportHeaderLeft, {566, 75}));
    imgSecond = picture(this, "imgSecond", QRect(576, 0, kSecondWidth, 75),
                        ReportPicture(pictures::kReportHeaderRight, {kSecondWidth, 75}));
    imgTrace = picture(this, "imgTrace", QRect(8, 16, 48, 48), ReportPicture(pictures::kReportSymbol, {48, 48}));

    lblForDrive = caption(this, "lblForDrive", {64, 8}, QStringLiteral("Trace Report for Drive >"));
    // Without Trebuchet MS the fallback font can run wider than the place the drive was given.
    const int driveLeft = std::max(280, lblForDrive->geometry().right() + 8);
    lblDrive = caption(this, "lblDrive", {driveLeft, 8}, QString());
    lblChanges = caption(this, "lblChanges", {64, 48}, QString());
    // Under the header, above the tabs: what the comparison found, in figures.
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    QFont small = lblSummary->font();
    small.setPointSizeF(8);
    lblSummary->setFont(small);
    lblSummary->setGeometry(12, 74, kWindowSize.width() - 24, 14);
    lblSummary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // In the header, beside Help, where the summary's line has no room left: shown only when the
    // package manager was asked.
    chkUnexplained = new QCheckBox(QStringLiteral("Only changes no package explains"), this);
    chkUnexplained->setObjectName(QStringLiteral("chkUnexplained"));
    chkUnexplained->setFont(small);
    chkUnexplained->setGeometry(0, 14, 230, 18);
    chkUnexplained->setLayoutDirection(Qt::RightToLeft);  // the box beside Help, its words to its left
    chkUnexplained->hide();
    connect(chkUnexplained, &QCheckBox::toggled, this, [this](bool only) { ShowUnexplainedOnly(only); });

    cmdHelp = new QPushButton(this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setToolTip(QStringLiteral("Help"));
    cmdHelp->setAccessibleName(QStringLiteral("Help"));
    cmdHelp->setGeometry(QRect(QPoint(680, 12), kHelpSize));
    cmdHelp->setIcon(ReportPicture(pictures::kHelp, {48, 48}));
    cmdHelp->setIconSize({48, 48});
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        if (services_.showHelp) services_.showHelp(kHelpReportTopic.toStdString(), this);
    });
}

QTreeView* frmReport::AddTreeTab(const QString& caption, const char* name, QAbstractItemModel* model) {
    auto* page = new QWidget;
    auto* view = new QTreeView(page);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    // Every row has one height, so a view over a million rows never measures them.
    view->setUniformRowHeights(true);
    view->setIconSize(QSize(kImageSize, kImageSize));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A right-button release on a view shows a popup menu, and so do the Menu key and Shift+F10
    // (eventFilter).
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    // Not `activated`: whether a click or a double-click activates depends on the style.
    connect(view, &QTreeView::doubleClicked, this,
            [this, view](const QModelIndex& index) { OpenSelectedFile(*view, index); });
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(view);
    SSTab1->addTab(page, caption);
    return view;
}

void frmReport::BuildTabs() {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->tabBar()->setFont(QFont(QStringLiteral("Arial")));
    SSTab1->setGeometry(8, 88, 761, 409);

    newModel_ = new FolderTreeModel(ResultTable::New, images_, fileImages_, this);
    deletedModel_ = new FolderTreeModel(ResultTable::Deleted, images_, fileImages_, this);
    modifiedModel_ = new ModifiedListModel(images_, this);
    movedModel_ = new MovedListModel(images_, this);
    const bool storedNames = ReadWholeNumberSwitch(services_.settings, kStoredNamesKey, false);
    newModel_->SetStoredNames(storedNames);
    deletedModel_->SetStoredNames(storedNames);
    modifiedModel_->SetStoredNames(storedNames);
    movedModel_->SetStoredNames(storedNames);

    tvNewFiles = AddTreeTab(QStringLiteral("New Discovered Files"), "tvNewFiles", newModel_);
    tvDeletedFiles = AddTreeTab(QStringLiteral("Deleted Files"), "tvDeletedFiles", deletedModel_);
    lvModifiedFiles = AddTreeTab(QStringLiteral("Modified Files"), "lvModifiedFiles", modifiedModel_);
    lvMovedFiles = AddTreeTab(QStringLiteral("Moved Files"), "lvMovedFiles", movedModel_);

    for (QTreeView* tree : {tvNewFiles, tvDeletedFiles}) {
        // Files and Size stay in view however long a path is: the path gives way, shortened in the
        // middle so that its drive and its last folders still show (the tooltip has it whole).
        tree->setTextElideMode(Qt::ElideMiddle);
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
        auto* model = static_cast<FolderTreeModel*>(tree->model());
        connect(tree, &QTreeView::expanded, model, &FolderTreeModel::Expand);
        connect(tree, &QTreeView::collapsed, model, &FolderTreeModel::Collapse);
    }
    lvModifiedFiles->setRootIsDecorated(false);
    lvModifiedFiles->setAllColumnsShowFocus(true);
    lvModifiedFiles->setTextElideMode(Qt::ElideMiddle);
    // Modifications fill the width left by File, and widen past it (the list then scrolls
    // sideways) for a text longer than that (FitModifications).
    lvModifiedFiles->header()->setStretchLastSection(false);
    lvModifiedFiles->setColumnWidth(0, 287);
    lvModifiedFiles->setColumnWidth(1, 383);
    connect(lvModifiedFiles->header(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == 0) FitModifications();
    });
    connect(modifiedModel_, &QAbstractItemModel::modelReset, this, &frmReport::MeasureModifications);
    // Both paths matter alike; each gives way in the middle, as the trees' paths do.
    lvMovedFiles->setRootIsDecorated(false);
    lvMovedFiles->setAllColumnsShowFocus(true);
    lvMovedFiles->setTextElideMode(Qt::ElideMiddle);
    lvMovedFiles->header()->setStretchLastSection(false);
    lvMovedFiles->header()->setSectionResizeMode(QHeaderView::Stretch);
    BuildNotComparedTab();
    SSTab1->setCurrentIndex(0);

    lblNoChanges = new QLabel(this);
    lblNoChanges->setObjectName(QStringLiteral("lblNoChanges"));
    lblNoChanges->setFont(captionFont());
    lblNoChanges->setAlignment(Qt::AlignCenter);
    lblNoChanges->setWordWrap(true);
    lblNoChanges->hide();
}

// Folders the comparison could not look into: unread or left out in either SnapShot. Their files
// are neither new nor deleted, so the user must see that they were passed over. The tab shows
// only when there are any.
void frmReport::BuildNotComparedTab() {
    notComparedModel_ = new QStandardItemModel(0, 2, this);
    notComparedModel_->setHorizontalHeaderLabels({QStringLiteral("Folder"), QStringLiteral("Reason")});
    auto* page = new QWidget;
    lvNotCompared = new QTreeView(page);
    lvNotCompared->setObjectName(QStringLiteral("lvNotCompared"));
    lvNotCompared->setModel(notComparedModel_);
    lvNotCompared->setUniformRowHeights(true);
    lvNotCompared->setIconSize(QSize(kImageSize, kImageSize));
    lvNotCompared->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvNotCompared->setRootIsDecorated(false);
    lvNotCompared->setAllColumnsShowFocus(true);
    // Folders are short beside the reasons, which name a SnapShot and the system's words.
    lvNotCompared->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Its menu and keys are those of the other views (eventFilter).
    lvNotCompared->viewport()->installEventFilter(this);
    lvNotCompared->installEventFilter(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(lvNotCompared);
    SSTab1->addTab(page, QStringLiteral("Not compared"));
    SSTab1->setTabVisible(kNotComparedTab, false);
}

// The widest text is measured among the rows the view looks at (the header's precision, a
// thousand rows), once the list is filled: measured each time rows came in during the comparison,
// a list of a million rows took minutes.
void frmReport::MeasureModifications() {
    // Public in the base class only; QTreeView's measure all the same.
    const QAbstractItemView* view = lvModifiedFiles;
    modificationsWidth_ = std::max(view->sizeHintForColumn(1), lvModifiedFiles->header()->sectionSizeHint(1));
    FitModifications();
}

void frmReport::FitModifications() {
    const int rest = lvModifiedFiles->viewport()->width() - lvModifiedFiles->columnWidth(0);
    lvModifiedFiles->setColumnWidth(1, std::max(modificationsWidth_, rest));
}

void frmReport::ApplyLayout() {
    // Left and top positions stay; the strip, the right-hand pictures and the tabs follow the edges.
    const int width = this->width();
    const int height = this->height();
    imgMid->resize(width, imgMid->height());
    imgSecond->move(width - imgSecond->width(), imgSecond->y());
    cmdHelp->move(width - cmdHelp->width() - kHelpMargin, cmdHelp->y());
    SSTab1->resize(width - 15, height - 95);
    lblNoChanges->setGeometry(SSTab1->geometry());
    lblSummary->resize(width - 24, lblSummary->height());
    chkUnexplained->move(cmdHelp->x() - chkUnexplained->width() - 12, chkUnexplained->y());
}

// The smallest size counts the window's frame, so the client area is smaller than the figure by
// the frame; the frame is known only once a window manager has framed the window.
void frmReport::FitFrame() {
    const QSize frame = frameGeometry().size() - size();
    const QSize minimum = (kWindowSize - frame).expandedTo(QSize(1, 1));
    if (minimum == minimumSize()) return;
    const bool atMinimum = size() == minimumSize();
    setMinimumSize(minimum);
    if (atMinimum) resize(minimum);
}

void frmReport::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ApplyLayout();
    FitFrame();
}

void frmReport::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    FitFrame();
}

void frmReport::SetSnapshots(std::string_view older, std::string_view newer, std::optional<std::int64_t> olderUtc,
                             std::optional<std::int64_t> newerUtc) {
    older_ = older;
    newer_ = newer;
    olderUtc_ = olderUtc;
    newerUtc_ = newerUtc;
}

void frmReport::SetRoots(std::string_view olderRoot, std::string_view newerRoot) {
    olderRoot_ = olderRoot;
    newerRoot_ = newerRoot;
}

void frmReport::ShowTotals() {
    ReportTotals totals;
    totals.added = newModel_->totalFiles();
    totals.addedBytes = newModel_->totalBytes();
    totals.deleted = deletedModel_->totalFiles();
    totals.deletedBytes = deletedModel_->totalBytes();
    totals.addedFolders = newModel_->emptyFolders();
    totals.deletedFolders = deletedModel_->emptyFolders();
    totals.modified = modifiedModel_->filesShown();
    totals.moved = movedModel_->rowCount();
    SSTab1->setTabText(0, QStringLiteral("New Discovered Files (%1)").arg(CountText(totals.added)));
    SSTab1->setTabText(1, QStringLiteral("Deleted Files (%1)").arg(CountText(totals.deleted)));
    SSTab1->setTabText(2, QStringLiteral("Modified Files (%1)").arg(CountText(totals.modified)));
    SSTab1->setTabText(kMovedTab, QStringLiteral("Moved Files (%1)").arg(CountText(totals.moved)));
    const int notCompared = notComparedModel_->rowCount();
    SSTab1->setTabText(kNotComparedTab, QStringLiteral("Not compared (%1)").arg(CountText(notCompared)));
    SSTab1->setTabVisible(kNotComparedTab, notCompared > 0);
    QString summary = SummaryText(totals);
    if (notCompared > 0) summary += QStringLiteral(", %1 not compared").arg(CountText(notCompared));
    // Each side's real paths are under its own root: the user must know they differ.
    const QString roots = olderRoot_.empty() ? QString()
                                             : QStringLiteral("; taken of different roots: %1 and %2")
                                                   .arg(QFile::decodeName(QByteArray::fromStdString(olderRoot_)),
                                                        QFile::decodeName(QByteArray::fromStdString(newerRoot_)));
    lblSummary->setText(summary + roots);
    // Folders passed over are no "No changes": the user must see which.
    // Under the filter, a report whose every change a package explains still shows its tabs and
    // the check box that hides them.
    const bool nothing = totals.empty() && notCompared == 0 && reader_ && !chkUnexplained->isChecked();
    if (nothing)
        lblNoChanges->setText(QStringLiteral("No changes between %1 and %2").arg(fromUtf8(older_), fromUtf8(newer_)) +
                              roots);
    SSTab1->setVisible(!nothing);
    lblSummary->setVisible(!nothing);
    lblNoChanges->setVisible(nothing);
}

void frmReport::SetChanges(std::string_view text) {
    lblChanges->setText(fromUtf8(text));
    lblChanges->adjustSize();
}

void frmReport::SetDrive(std::string_view drive) {
    drive_ = drive;
    lblDrive->setText(VisibleString(drive));
    lblDrive->adjustSize();
}

void frmReport::AddNotCompared(std::string_view put, std::string_view reason) {
    auto* folder = new QStandardItem(VisibleString(put));
    folder->setIcon(images_.FolderIcon(false));
    folder->setToolTip(folder->text());
    auto* why = new QStandardItem(VisibleString(reason));
    why->setToolTip(why->text());
    notComparedModel_->appendRow({folder, why});
    notCompared_.emplace_back(put, reason);  // as given, for "Save report as..."
}

void frmReport::AddModified(std::span<const Change> changes) {
    if (!changes.empty() && changes.front().explained != Explained::NotAsked) packagesAsked_ = true;
    modifiedModel_->Append(changes);
}

void frmReport::ShowUnexplainedOnly(bool only) {
    if (reader_) {
        reader_->SetUnexplainedOnly(only);
        const LoadProgress progress{services_.progressText, services_.yield};
        if (LoadTree(*reader_, *newModel_, progress)) (void)LoadTree(*reader_, *deletedModel_, progress);
    }
    modifiedModel_->SetUnexplainedOnly(only);
    movedModel_->SetUnexplainedOnly(only);
    ShowTotals();
}

Status frmReport::GetData(char driveLetter) {
    // Known from the start, so that closing the report removes the file even after a failure.
    reportDrive_ = driveLetter;
    auto reader = ResultReader::Open(services_.store.ResultPath(driveLetter));
    if (!reader) return reader.status();
    reader_ = std::move(reader.value());
    newModel_->SetReader(reader_.get());
    deletedModel_->SetReader(reader_.get());
    modifiedModel_->Publish();

    const LoadProgress progress{services_.progressText, services_.yield};
    Status loaded = LoadTree(*reader_, *newModel_, progress);
    if (loaded) loaded = LoadTree(*reader_, *deletedModel_, progress);
    if (loaded) {
        long long rows = 0;
        loaded = reader_->ForEachMove([&](const ResultMove& move) {
            movedModel_->Append(move);
            if (++rows % kMovesPerYield == 0 && services_.yield) services_.yield();
            return true;
        });
        movedModel_->Publish();
    }
    if (loaded && !packagesAsked_) {
        auto asked = reader_->PackagesAsked();
        if (!asked) loaded = asked.status();
        packagesAsked_ = asked && *asked;
    }
    chkUnexplained->setVisible(packagesAsked_);
    ShowTotals();
    return loaded;
}

void frmReport::Show() {
    modifiedModel_->Publish();
    MeasureModifications();
    ShowTotals();
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    show();
    raise();
    activateWindow();
}

void frmReport::closeEvent(QCloseEvent* event) {
    Unload();
    event->accept();
}

void frmReport::Unload() {
    // The database must let go of the file before the file can go.
    newModel_->SetReader(nullptr);
    deletedModel_->SetReader(nullptr);
    reader_.reset();
    if (!reportDrive_) return;
    // Nothing more can be done from a closing window if it fails; the next comparison replaces it.
    (void)DeleteResultFile(services_.store.ResultPath(*reportDrive_));
    reportDrive_.reset();
}

}  // namespace quorin
