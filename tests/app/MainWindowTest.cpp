/*
 * Checks the main window that the shared fixture builds: its fixed frameless layout, the controls
 * that the busy and idle states switch, how drives become list rows and tabs, how a drive's
 * SnapShots are listed and which files are left out, and what Load and a drive folder others can
 * write report. Each test fills the fake drive list and data folder before Open, so the window's
 * load reads them. The local fixture adds Control, which reports a missing child by name, and
 * ExpectIdle, the full idle check reused after SetIdle. Busy is read from cmdStop's visibility,
 * with no separate flag.
 */
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <sys/stat.h>

#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;

namespace {

// Pairs a control's object name with the geometry it must have, for the table-driven layout check.
struct Place {
    const char* name;
    QRect rect;
};

// Controls whose state the busy and idle states set.
const char* const kBusyDisabled[] = {"cmdScan", "cmdCompare", "listDrives", "cmdProps", "cmdSettings"};
// Controls that stay usable in both states.
const char* const kAlwaysUsable[] = {"tabSnapShots", "listSnaps", "cmdViewStats", "cmdDelete", "cmdDeleteAll",
                                     "cdmAbout",     "cmdHelp",   "cmdMinimize",  "cmdExit"};

}  // namespace

class MainWindow : public MainWindowFixture {
protected:
    // Finds a child widget by object name; a missing one fails the test with that name, and null
    // is still returned to the caller.
    QWidget* Control(const char* name) const {
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Checks each element that the idle state sets: the busy-disabled controls enabled, Stop
    // hidden, the OK picture shown instead of the working one, the prompt in lblProgress, an empty
    // status line, and StopFlag and IsBusy both false. isVisibleTo the window is used because the
    // window itself is never shown.
    void ExpectIdle() const {
        for (const char* name : kBusyDisabled) EXPECT_TRUE(Control(name)->isEnabled()) << name;
        EXPECT_FALSE(Control("cmdStop")->isVisibleTo(window.get()));
        EXPECT_TRUE(Control("imgPBOK")->isVisibleTo(window.get()));
        EXPECT_FALSE(Control("imgPBWorking")->isVisibleTo(window.get()));
        EXPECT_EQ(lblProgress()->text(),
                  QStringLiteral("Start working by Scanning  drives or Comparing existing SnapShots"));
        EXPECT_EQ(lblStatus()->text(), QString());
        EXPECT_FALSE(window->StopFlag());
        EXPECT_FALSE(window->IsBusy());
    }
};

TEST_F(MainWindow, OpensFramelessWithEveryControlInItsPlaceAndIdle) {
    UsualDrives();
    Open();
    // Equal minimum and maximum sizes mean the 780 by 550 window can't be resized.
    EXPECT_EQ(window->size(), QSize(780, 550));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvela Quorin"));

    // Geometries are in window coordinates; from cmdCompare on, the top buttons sit 88 pixels
    // apart (208, 296, 384, 472), each 81 by 57. imgPBOK and imgPBWorking share one 32 by 32 spot,
    // because the busy and idle states show only one of the two.
    const Place places[] = {{"cmdSettings", {16, 80, 81, 57}},   {"cmdCompare", {208, 80, 81, 57}},
                            {"cmdViewStats", {296, 80, 81, 57}}, {"cmdDelete", {384, 80, 81, 57}},
                            {"cmdDeleteAll", {472, 80, 81, 57}}, {"cdmAbout", {600, 80, 81, 57}},
                            {"cmdHelp", {688, 80, 81, 57}},      {"cmdMinimize", {664, 8, 49, 25}},
                            {"cmdExit", {720, 8, 49, 25}},       {"lblCmd", {24, 144, 569, 25}},
                            {"cmdScan", {16, 184, 81, 57}},      {"cmdProps", {104, 184, 81, 57}},
                            {"listDrives", {16, 252, 169, 201}}, {"tabSnapShots", {208, 184, 561, 273}},
                            {"listSnaps", {216, 216, 545, 233}}, {"lblProgress", {16, 472, 737, 25}},
                            {"lblStatus", {16, 504, 633, 33}},   {"pbarFiles", {16, 504, 625, 12}},
                            {"pbarTotal", {16, 525, 625, 15}},   {"cmdStop", {656, 502, 57, 40}},
                            {"imgPBOK", {728, 504, 32, 32}},     {"imgPBWorking", {728, 504, 32, 32}}};
    // The name is streamed into each failure, so a wrong geometry names its control.
    for (const Place& p : places) EXPECT_EQ(Control(p.name)->geometry(), p.rect) << p.name;
    // Only lblWebLink's position is fixed; its size is left free.
    EXPECT_EQ(Control("lblWebLink")->pos(), QPoint(608, 144));

    // Picture buttons show a picture and no text.
    for (const char* name : {"cmdScan", "cmdStop", "cmdExit", "cdmAbout"}) {
        // qobject_cast yields null if the control is not a QPushButton.
        auto* button = qobject_cast<QPushButton*>(Control(name));
        EXPECT_TRUE(button->text().isEmpty()) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
    }
    ExpectIdle();
    EXPECT_FALSE(pbarFiles()->isVisibleTo(window.get()));
    EXPECT_FALSE(pbarTotal()->isVisibleTo(window.get()));
    EXPECT_EQ(lblCmd()->text(), QString());

    auto* tmrExit = window->findChild<QTimer*>(QStringLiteral("tmrExit"));
    auto* tmrEND = window->findChild<QTimer*>(QStringLiteral("tmrEND"));
    // Both timers must exist before their intervals are read through the pointers.
    ASSERT_TRUE(tmrExit && tmrEND);
    EXPECT_EQ(tmrExit->interval(), 100);
    EXPECT_EQ(tmrEND->interval(), 1000);
    EXPECT_FALSE(tmrExit->isActive());
    EXPECT_FALSE(tmrEND->isActive());

    // The load wrote the first-run defaults and built both menus.
    EXPECT_EQ(settings->ReadSetting("Settings", "FirstRun", ""), "NO");
    EXPECT_EQ(settings->ReadSetting("Settings", "ExScan", ""), "1");
    ASSERT_TRUE(window->DriveMenu() && window->SnapShotMenu());
    QStringList items;
    // Separators are recorded as "-", so the expected list shows where each menu is split.
    for (const QAction* a : window->SnapShotMenu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items,
              QStringList({"Set Comment", "Compare", "Latest changes", "Compare with the drive now", "-", "Delete"}));
    items.clear();
    for (const QAction* a : window->DriveMenu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, QStringList({"Scan", "-", "Properties"}));
}

TEST_F(MainWindow, BusyAndIdleSetEveryElementOfTheirStates) {
    UsualDrives();
    Open();
    // Added after Open, so only the refresh done by SetIdle lists it; while busy the list is
    // empty.
    AddSnapshot('C', "23/07/2006 15:13:10");  // appears only when the list is refreshed

    // StopFlag is set and a status text is placed before SetBusy, to show that SetBusy clears the
    // flag but keeps the status line.
    window->StopFlag() = true;
    lblStatus()->setText(QStringLiteral("C:\\WINDOWS\\"));
    window->SetBusy(QStringLiteral("Scanning... Please wait..."));
    for (const char* name : kBusyDisabled) EXPECT_FALSE(Control(name)->isEnabled()) << name;
    for (const char* name : kAlwaysUsable) EXPECT_TRUE(Control(name)->isEnabled()) << name;
    EXPECT_TRUE(Control("cmdStop")->isVisibleTo(window.get()));
    EXPECT_FALSE(Control("imgPBOK")->isVisibleTo(window.get()));
    EXPECT_TRUE(Control("imgPBWorking")->isVisibleTo(window.get()));
    EXPECT_EQ(lblProgress()->text(), QStringLiteral("Scanning... Please wait..."));
    EXPECT_EQ(lblStatus()->text(), QStringLiteral("C:\\WINDOWS\\"));
    EXPECT_FALSE(window->StopFlag());
    EXPECT_TRUE(window->IsBusy());
    EXPECT_EQ(listSnaps()->topLevelItemCount(), 0);

    // Busy means exactly: cmdStop is visible.
    cmdStop()->hide();
    // Hiding cmdStop alone makes IsBusy false, with no other state changed.
    EXPECT_FALSE(window->IsBusy());
    cmdStop()->show();
    EXPECT_TRUE(window->IsBusy());

    // Set again so that SetIdle is seen to clear it too.
    window->StopFlag() = true;
    window->SetIdle();
    ExpectIdle();
    for (const char* name : kAlwaysUsable) EXPECT_TRUE(Control(name)->isEnabled()) << name;
    EXPECT_EQ(Rows(), QStringList({"23/07/2006 15:13:10"}));
}

TEST_F(MainWindow, ListsEveryDriveWithItsIconAndTabAndSelectsC) {
    drives->drives() = {MakeDrive('A', kDriveRemovable, false), MakeDrive('C', kDriveFixed, true, "/"),
                        MakeDrive('E', kDriveNetwork, true, "/mnt/share"), MakeDrive('F', kDriveCdRom, true, "DVD"),
                        MakeDrive('G', kDriveFixed, false)};
    // G stays in the list with mounted false, so its row and tab must still appear.
    drives->drives()[4].mounted = false;  // kept for its SnapShots, nothing mounted at its place
    Open();
    QStringList rows, captions;
    for (int i = 0; i < listDrives()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = listDrives()->topLevelItem(i);
        rows << row->text(0);
        EXPECT_TRUE(row->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(row->checkState(0), Qt::Unchecked);
        EXPECT_FALSE(row->icon(0).isNull());
    }
    for (int i = 0; i < tabSnapShots()->count(); ++i) {
        captions << tabSnapShots()->tabText(i);
        EXPECT_FALSE(tabSnapShots()->tabIcon(i).isNull());
    }
    // A drive that isn't ready reads as its path and one blank; one not mounted says so, and where.
    EXPECT_EQ(rows, QStringList({"A: ", "C: /", "E: /mnt/share", "F: DVD", "G: (not mounted)"}));
    // The tooltip names the folder where G would be mounted, under the test folder as "mnt-G".
    EXPECT_EQ(listDrives()->topLevelItem(4)->toolTip(0),
              QString::fromStdString((dir / "mnt-G").string()) + QStringLiteral(" is not mounted."));
    EXPECT_EQ(captions, QStringList({"A:", "C:", "E:", "F:", "G:"}));
    EXPECT_EQ(listDrives()->headerItem()->text(0), QStringLiteral("Drives"));
    EXPECT_EQ(listDrives()->columnCount(), 1);
    // C is the second drive, so its tab is at index 1 and is chosen over the first.
    EXPECT_EQ(tabSnapShots()->currentIndex(), 1);
    ASSERT_NE(listDrives()->currentItem(), nullptr);
    EXPECT_EQ(listDrives()->currentItem()->text(0), QStringLiteral("C: /"));
    EXPECT_EQ(window->SelectedDriveLetter(), 'C');
    // The drive path is the letter and colon, not the mount point "/" shown in the row.
    EXPECT_EQ(window->CurrentDrivePath(), QStringLiteral("C:"));
}

TEST_F(MainWindow, WithoutCTheFirstTabShowsItsSnapshotsAndNoRowIsSelected) {
    drives->drives() = {MakeDrive('D', kDriveFixed, true, "/data"), MakeDrive('E', kDriveFixed, true, "/home")};
    AddSnapshot('D', "01/02/2010 10:00:00", "data disk");
    Open();
    // Without C the first tab, D's, is chosen, yet no drive row becomes current.
    EXPECT_EQ(tabSnapShots()->currentIndex(), 0);
    EXPECT_EQ(listDrives()->currentItem(), nullptr);
    EXPECT_TRUE(listDrives()->selectedItems().isEmpty());
    // The selected letter follows the chosen tab even though no row is selected.
    EXPECT_EQ(window->SelectedDriveLetter(), 'D');
    EXPECT_EQ(Rows(), QStringList({"01/02/2010 10:00:00"}));
    EXPECT_EQ(Rows(1), QStringList({"data disk"}));
}

// SnapShots are added out of order and must be listed by the time they stand for; a value with no
// time of day still places by its day.
TEST_F(MainWindow, SnapshotListShowsTheSelectedDriveOldestFirstWithComments) {
    UsualDrives();
    AddSnapshot('C', "02/08/2006 09:05:42");
    AddSnapshot('C', "23/07/2006 15:13:10", "Before the update");
    AddSnapshot('C', "01/01/2007", "New year");
    AddSnapshot('C', "23/07/2006 08:00:00");
    AddSnapshot('E', "05/05/2005 05:05:05", "share\tdrive");
    // Neither an unfinished SnapShot nor a comparison result is listed.
    dir.write("Data/C/03-08-2006 10#00#00.tmp", "partial");
    dir.write("Data/C/tempcomp.tmp", "result");
    Open();

    EXPECT_EQ(Rows(), QStringList({"23/07/2006 08:00:00", "23/07/2006 15:13:10", "02/08/2006 09:05:42", "01/01/2007"}));
    EXPECT_EQ(Rows(1), QStringList({"", "Before the update", "", "New year"}));
    for (int i = 0; i < listSnaps()->topLevelItemCount(); ++i)
        EXPECT_FALSE(listSnaps()->topLevelItem(i)->icon(0).isNull());
    EXPECT_EQ(listSnaps()->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Choosing another tab lists its drive; a drive without SnapShots gets its folder and no rows.
    tabSnapShots()->setCurrentIndex(2);
    EXPECT_EQ(Rows(), QStringList({"05/05/2005 05:05:05"}));
    // The tab inside the comment is shown as backslash and t, not as a tab.
    EXPECT_EQ(Rows(1), QStringList({"share\\tdrive"}));  // a control shown as the command line shows it
    tabSnapShots()->setCurrentIndex(1);
    EXPECT_TRUE(Rows().isEmpty());
    // Choosing a drive with no SnapShots creates its data folder.
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() / "D"));
}

// A drive folder another user could write is not read: the window says which and why, and stays idle.
TEST_F(MainWindow, ADriveFolderOthersCanWriteIsRefusedWithItsReason) {
    UsualDrives();
    AddSnapshot('C', "23/07/2006 15:13:10");
    AddSnapshot('C', "02/08/2006 09:05:42");
    ::chmod((DataFolder() / "C").c_str(), 0777);
    // The 0777 mode set above lets every user write the folder, so Open lists nothing and shows
    // one error that names the folder.
    Open();

    EXPECT_TRUE(Rows().isEmpty());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown.back().icon, MessageIcon::Error);
    EXPECT_EQ(messages->shown.back().text, QString::fromStdString("The folder " + (DataFolder() / "C").string() +
                                                                  " can't be trusted with SnapShots: every user "
                                                                  "can write in it"));
    EXPECT_FALSE(window->IsBusy());
}

TEST_F(MainWindow, WorkContextCarriesStopFlagYieldAndStatusLine) {
    UsualDrives();
    Open();
    // The context reads StopFlag live: a flag set after MakeWorkContext is still seen.
    const WorkContext work = window->MakeWorkContext();
    EXPECT_FALSE(work.stopRequested());
    window->StopFlag() = true;
    EXPECT_TRUE(work.stopRequested());

    // status writes straight into lblStatus.
    work.status("C:\\HOME\\USER\\");
    EXPECT_EQ(lblStatus()->text(), QStringLiteral("C:\\HOME\\USER\\"));

    bool ran = false;
    // A zero-delay single-shot timer only fires when events are processed, so ran being true shows
    // doYield processes pending events.
    QTimer::singleShot(0, window.get(), [&] { ran = true; });
    work.doYield();
    EXPECT_TRUE(ran);
}

TEST_F(MainWindow, LoadReportsADataFolderThatCannotBeMade) {
    UsualDrives();
    // The data folder is placed under a regular file, so it can't be created.
    ctx.dataFolder = dir.write("taken", "a file, not a folder") / "Data";
    // The window is built directly instead of through Open, so Load's result can be checked.
    window = std::make_unique<frmMain>(ctx);
    EXPECT_FALSE(window->Load());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Error);
    // The error carries the window's title.
    EXPECT_EQ(messages->shown[0].title, QStringLiteral("Korvela Quorin"));
}
