// The commands of the main window's buttons and popup menus, and the window's closing steps.
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QWindow>

#include "app/ExitSequence.h"
#include "app/Hints.h"
#include "app/Maker.h"
#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "platform/qt/VisibleString.h"
#include "settings/frmSettings.h"

namespace quorin {

// The settings dialog gets this window's dialog runner, so any dialog it opens is shown the same
// way it is shown itself.
void frmMain::SettingsCommand() {
    frmSettings settings(SettingsServicesOf(ctx_), this);
    settings.setDialogRunner(dialogRunner_);
    dialogRunner_(settings);
}

void frmMain::AboutCommand() {
    frmAbout about(*ctx_.shell, this);
    dialogRunner_(about);
}

// Only a yes raises the stop flag. The long work started through MakeWorkContext watches that
// flag; a no leaves the work running.
void frmMain::StopCommand() {
    if (ctx_.messages->AskYesNo(kStopQuestion)) StopFlag() = true;
}

void frmMain::ExitCommand() { exit_->Exit(); }

void frmMain::setProgramEnd(std::function<void()> end) { exit_->setProgramEnd(std::move(end)); }

// closed_ makes the steps run once however many closes arrive. The menus are destroyed here, and
// ShowPopup does nothing once they are gone.
void frmMain::RunClosingSteps() {
    if (closed_) return;
    closed_ = true;
    ctx_.help->CloseAll();
    ctx_.help->End();
    driveMenu_.reset();
    snapShotMenu_.reset();
}

// A close is accepted only when the exit sequence is already closing. A close from outside is
// ignored and handed to ExitCommand, so the window always ends through the exit sequence.
void frmMain::closeEvent(QCloseEvent* event) {
    if (!exit_->closing()) {
        // Closed from outside (the window manager): the same as the Exit button.
        event->ignore();
        ExitCommand();
        return;
    }
    RunClosingSteps();
    event->accept();
}

// There are three outcomes. A ready drive shows its properties. An unmounted drive with a known
// mount point gets a two-line message, for example "/media/usb" gives "Drive is not ready!" then
// "/media/usb is not mounted.". Any other drive, including a name GetDrive finds nothing for, gets
// the plain not-ready message.
void frmMain::DrivePropertiesCommand() {
    const QString name = CurrentDrivePath();
    if (name.isEmpty()) return;
    const auto drive = ctx_.drives->GetDrive(name.toStdString());
    if (drive && drive->ready)
        ctx_.shell->ShowDriveProperties(*drive);
    else if (drive && NotMounted(*drive) && !drive->mountPoint.empty())
        ctx_.messages->Show(
            kDriveNotReady + QLatin1Char('\n') + NotMountedText(VisibleString(drive->mountPoint.native())),
            MessageIcon::Error);
    else
        ctx_.messages->Show(kDriveNotReady, MessageIcon::Error);
}

void frmMain::HelpCommand() { ctx_.help->ShowTopic(kHelpDefaultTopic, this); }

void frmMain::WebLinkCommand() { ctx_.shell->Open(kMakerWebAddress); }

void frmMain::RunDriveMenu(int id) {
    switch (id) {
        case kDriveMenuScan:
            ScanCommand();
            break;
        case kDriveMenuProperties:
            DrivePropertiesCommand();
            break;
        default:
            break;
    }
}

// The Set comment item opens the Stats dialog, as Enter does on the list. An unknown id does
// nothing.
void frmMain::RunSnapShotMenu(int id) {
    switch (id) {
        case kSnapMenuSetComment:
            StatsCommand();
            break;
        case kSnapMenuCompare:
            CompareCommand();
            break;
        case kSnapMenuLatestChanges:
            LatestChangesCommand();
            break;
        case kSnapMenuCompareNow:
            CompareWithNowCommand();
            break;
        case kSnapMenuDelete:
            DeleteCommand();
            break;
        default:
            break;
    }
}

// A null menu does nothing. The tracker returns null when the menu is dismissed, and nothing runs
// then. Otherwise the chosen action's data holds its menu id.
void frmMain::ShowPopup(QMenu* menu, const std::function<void(int)>& run, const QPoint& at) {
    if (!menu) return;
    const QAction* chosen = menuTracker_(*menu, at);
    if (chosen) run(chosen->data().toInt());
}

namespace {

// The modifiers must be exactly Shift, so Ctrl+Shift+F10 does not open the menu.
bool IsMenuKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

// Where a menu opened from the keyboard stands: under the list's current row.
QPoint UnderCurrentRow(const QTreeWidget& list) {
    // With no current row the menu stands at the top-left corner of the list's viewport.
    const QTreeWidgetItem* row = list.currentItem();
    return list.viewport()->mapToGlobal(row ? list.visualItemRect(row).bottomLeft() : QPoint(0, 0));
}

}  // namespace

// The SnapShot list's keys: Delete, Enter for Stats, and the menu at the current row from the
// Menu key or Shift+F10.
bool frmMain::SnapshotListKey(const QKeyEvent& key) {
    if (IsMenuKey(key)) {
        ShowPopup(
            snapShotMenu_.get(), [this](int id) { RunSnapShotMenu(id); }, UnderCurrentRow(*listSnaps));
        return true;
    }
    // Any modifier other than the keypad one lets the key through unhandled, so Ctrl+Delete
    // deletes nothing, while the keypad's Enter still opens Stats.
    if (key.modifiers() & ~Qt::KeypadModifier) return false;
    switch (key.key()) {
        case Qt::Key_Delete:
            DeleteCommand();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            StatsCommand();
            return true;
        default:
            return false;
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // A keyboard user reaches a control by Tab, never by the mouse: its hint shows all the same.
    if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn) {
        if (const QString hint = HintFor(watched->objectName()); !hint.isEmpty()) ShowHint(hint);
    }
    // Returning true keeps the list from also acting on a key handled here.
    if (watched == listSnaps && event->type() == QEvent::KeyPress && SnapshotListKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == listDrives && event->type() == QEvent::KeyPress && IsMenuKey(*static_cast<QKeyEvent*>(event))) {
        ShowPopup(
            driveMenu_.get(), [this](int id) { RunDriveMenu(id); }, UnderCurrentRow(*listDrives));
        return true;
    }
    // A tree's mouse events reach its viewport, not the tree itself, so right-clicks are matched
    // on the viewports. The menu opens on release, at the cursor.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == listDrives->viewport() && mouse->button() == Qt::RightButton) {
            ShowPopup(
                driveMenu_.get(), [this](int id) { RunDriveMenu(id); }, QCursor::pos());
            return true;
        }
        if (watched == listSnaps->viewport() && mouse->button() == Qt::RightButton) {
            ShowPopup(
                snapShotMenu_.get(), [this](int id) { RunSnapShotMenu(id); }, QCursor::pos());
            return true;
        }
        if (watched == lblWebLink && mouse->button() == Qt::LeftButton) {
            WebLinkCommand();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The window has no title bar: pressing on its background moves it.
void frmMain::mousePressEvent(QMouseEvent* event) {
    // The window manager moves the window when it accepts startSystemMove. When it refuses, or
    // there is no window handle, the window moves itself. Pressing at global (500,300) with the
    // frame at (400,250) gives an offset of (100,50).
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

// With that offset of (100,50), a move to (600,320) puts the frame at (500,270). A move without a
// drag clears the hint line.
void frmMain::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_)
        move(event->globalPosition().toPoint() - dragOffset_);
    else
        ShowHint(QString());
}

// Release ends a self-move.
void frmMain::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

}  // namespace quorin
