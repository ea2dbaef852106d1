/*
 * Drives the main window's snapshot commands through its real widgets: Delete and Delete All, the
 * Stats dialog and its comment, the list's keys and menus, drive properties and drive-row
 * double-clicks, plus the plain helpers SnapshotFactLines and DeleteQuestion. Each fixture test
 * puts its files in the data folder before Open, so the window's first load sees them. Message
 * boxes never block: messages records each request and answers from a queued list. The runner set
 * with setDialogRunner gets each open dialog and acts on it. Files are checked by stored name,
 * where a date's slashes read as dashes and its colons as '#'.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QWindow>

#include "app/frmStats.h"
#include "platform/qt/VisibleString.h"
#include "store/DriveLock.h"
#include "store/SnapshotRecord.h"
#include "store/SnapshotStore.h"
#include "store/SnapshotWriter.h"
#include "tests/Named.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;
using quorin::test::Named;

// Gives each test three SnapShots of drive C, two with comments, and two .tmp leftovers that no
// row shows.
class SnapshotCommands : public MainWindowFixture {
protected:
    void SetUp() override {
        UsualDrives();
        AddSnapshot('C', "01/01/2006 10:00:00", "first");
        AddSnapshot('C', "02/01/2006 10:00:00", "second");
        // The third has no comment, so its row shows none and a delete question lists its date
        // alone.
        AddSnapshot('C', "03/01/2006 10:00:00");
        // Leftovers beside the SnapShots: Delete All must leave them, as
        // DeleteAllKeepsWhatTheListDoesNotShow checks.
        dir.write("Data/C/tempcomp.tmp", "result");
        dir.write("Data/C/04-01-2006 10#00#00.tmp", "partial");
        // Open comes last so the window loads everything written above.
        Open();
    }
    // Replaces the selection with exactly these top-level rows; here row 0 is the oldest date and
    // row 2 the newest.
    void Select(std::initializer_list<int> rows) {
        listSnaps()->clearSelection();
        for (int i : rows) listSnaps()->topLevelItem(i)->setSelected(true);
    }
    // Looks in C's folder by stored file name, not by the row's caption.
    bool Exists(const std::string& name) const { return std::filesystem::exists(DataFolder() / "C" / name); }
    // Viewport coordinates, which is what mouse events sent to a list's viewport expect.
    QPoint RowCentre(QTreeWidget* list, int row) const {
        return list->visualItemRect(list->topLevelItem(row)).center();
    }
};

TEST_F(SnapshotCommands, DeleteRemovesTheSelectedSnapshotsWithTheirComments) {
    Select({0, 2});
    // One queued Yes answers the single confirmation the click raises.
    messages->answers = {MessageAnswer::Yes};
    QTest::mouseClick(cmdDelete(), Qt::LeftButton);
    // Exactly one message, the question: a second would be an error report.
    ASSERT_EQ(messages->shown.size(), 1u);
    // The question, then what it would delete, each with its comment.
    EXPECT_EQ(messages->shown[0].text,
              QStringLiteral("Are you sure you want to delete selected snapshots?\n\n"
                             "Drive C:\n01/01/2006 10:00:00 \u2013 first\n03/01/2006 10:00:00"));
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Question);
    // Rows 0 and 2 are gone, so only the middle date is left.
    EXPECT_EQ(Rows(), QStringList({"02/01/2006 10:00:00"}));
    // The .mdb goes with its .cmt, while the kept row's comment file stays.
    EXPECT_FALSE(Exists("01-01-2006 10#00#00.mdb"));
    EXPECT_FALSE(Exists("01-01-2006 10#00#00.cmt"));
    EXPECT_TRUE(Exists("02-01-2006 10#00#00.cmt"));
}

TEST_F(SnapshotCommands, ADeleteThatFailsIsReportedAndTheOthersStillGo) {
    // A comment "file" that can't be removed: a folder with something in it.
    dir.write("Data/C/03-01-2006 10#00#00.cmt/inside", "x");
    // Delete All covers all three; the folder in place of a comment makes one removal fail.
    messages->answers = {MessageAnswer::Yes};
    QTest::mouseClick(cmdDeleteAll(), Qt::LeftButton);
    // The question first, then one error naming the file that stayed.
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[1].icon, MessageIcon::Error);
    EXPECT_TRUE(messages->shown[1].text.contains(QStringLiteral("03-01-2006 10#00#00.cmt")));
    // The failure stops neither the other deletions nor the removal of all three rows.
    EXPECT_TRUE(Rows().isEmpty());
}

// Another program scanning or comparing the drive keeps it: the window waits, then says so.
TEST_F(SnapshotCommands, DeleteOfADriveBusyElsewhereIsRefusedAndDeletesNothing) {
    const SnapshotStore store(DataFolder());
    // Takes drive C's lock as another process would, with no wait, so the test fails at once if it
    // isn't free; held keeps it to the end.
    auto held = LockDrive(store, 'C', {}, std::chrono::milliseconds(0));
    ASSERT_TRUE(held) << held.message();
    messages->answers = {MessageAnswer::Yes};
    QTest::mouseClick(cmdDeleteAll(), Qt::LeftButton);
    ASSERT_EQ(messages->shown.size(), 2u);
    // The refusal comes after the Yes to the question, as the second message.
    EXPECT_EQ(messages->shown[1].text, QStringLiteral("Drive C: is busy in another Quorin window or command"));
    EXPECT_EQ(messages->shown[1].icon, MessageIcon::Error);
    // All three rows and the first SnapShot's file stay.
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_TRUE(Exists("01-01-2006 10#00#00.mdb"));
}

TEST_F(SnapshotCommands, DeleteAllKeepsWhatTheListDoesNotShow) {
    messages->answers = {MessageAnswer::Yes};
    QTest::mouseClick(cmdDeleteAll(), Qt::LeftButton);
    // The question lists every row, each comment after an en dash, and the row without one shows
    // its date alone.
    EXPECT_EQ(
        messages->shown.at(0).text,
        QStringLiteral("Are you sure you want to delete all snapshots for current drive ?\n\nDrive C:\n"
                       "01/01/2006 10:00:00 \u2013 first\n02/01/2006 10:00:00 \u2013 second\n03/01/2006 10:00:00"));
    EXPECT_TRUE(Rows().isEmpty());
    // The .tmp files are not rows, so Delete All leaves them, while the rows' comment files go.
    EXPECT_TRUE(Exists("tempcomp.tmp"));
    EXPECT_TRUE(Exists("04-01-2006 10#00#00.tmp"));
    EXPECT_FALSE(Exists("02-01-2006 10#00#00.cmt"));
}

TEST_F(SnapshotCommands, NothingIsDeletedWhenBusyOrAnsweredNo) {
    Select({0});
    // Both buttons get the same two steps: refused while busy, then asked and answered No.
    for (QPushButton* button : {cmdDelete(), cmdDeleteAll()}) {
        // Busy, even after Stop was asked: refused with a notice, and nothing asked.
        messages->shown.clear();
        window->SetBusy(QStringLiteral("Scanning... Please wait..."));
        // A Stop request still counts as busy: only SetIdle lets a delete ask its question.
        window->StopFlag() = true;
        QTest::mouseClick(button, Qt::LeftButton);
        // Only the notice, with OK alone: no question was asked.
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text, QStringLiteral("Can't delete while scaning or comparing !"));
        EXPECT_EQ(messages->shown[0].icon, MessageIcon::Information);
        EXPECT_EQ(messages->shown[0].buttons, MessageButtons::Ok);
        // Back to idle for the second step, which asks and gets the queued No.
        window->SetIdle();

        messages->answers = {MessageAnswer::No};
        QTest::mouseClick(button, Qt::LeftButton);
        // No leaves all three rows.
        EXPECT_EQ(Rows().size(), 3);
    }
}

TEST_F(SnapshotCommands, EmptyListMeansNothingHappensAndNothingIsShown) {
    // Tab 2 is drive E:, which has no SnapShots, so the list is empty.
    tabSnapShots()->setCurrentIndex(2);  // E: has no SnapShots
    ASSERT_TRUE(Rows().isEmpty());
    bool dialogShown = false;
    // Notes any dialog the window would run: Stats must not open on an empty list.
    window->setDialogRunner([&](QDialog&) { dialogShown = true; });
    for (QPushButton* button : {cmdDelete(), cmdDeleteAll(), cmdViewStats()}) QTest::mouseClick(button, Qt::LeftButton);
    // None of the three buttons asks or reports anything when no row exists.
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_FALSE(dialogShown);
}

TEST_F(SnapshotCommands, StatsShowsTheRowAndOkWritesOrRemovesTheComment) {
    // Stats works on the current row, not on the selection.
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(0));
    QString drive, date, comment;
    QString typed = QStringLiteral("after the update");
    // Reads what the dialog shows, types the text held in typed, then presses OK.
    window->setDialogRunner([&](QDialog& dialog) {
        auto& stats = static_cast<frmStats&>(dialog);
        drive = Named<QLabel>(stats, "lblDrive")->text();
        date = Named<QLabel>(stats, "lblDate")->text();
        comment = Named<QLineEdit>(stats, "txtComments")->text();
        Named<QLineEdit>(stats, "txtComments")->setText(typed);
        QTest::mouseClick(Named<QPushButton>(stats, "cmdOK"), Qt::LeftButton);
    });
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_EQ(drive, QStringLiteral("C:"));
    EXPECT_EQ(date, QStringLiteral("01/01/2006 10:00:00"));
    EXPECT_EQ(comment, QStringLiteral("first"));
    // Column 1 holds the comment; the refresh after OK shows the typed text.
    EXPECT_EQ(Rows(1).at(0), typed);
    // The comment file ends with a CRLF line end.
    EXPECT_EQ(quorin::test::ReadAll(DataFolder() / "C" / "01-01-2006 10#00#00.cmt"), "after the update\r\n");

    // Second pass with the same runner: an empty comment and OK removes the .cmt file and writes
    // no empty one.
    typed.clear();
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(0));
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_EQ(Rows(1).at(0), QString());
    EXPECT_FALSE(Exists("01-01-2006 10#00#00.cmt"));

    // Closing the dialog without OK keeps the comment.
    window->setDialogRunner([](QDialog& dialog) { Named<QLineEdit>(dialog, "txtComments")->setText("lost"); });
    // Row 1's comment, "second", is the one the dismissed dialog must keep.
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(1));
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_EQ(Rows(1).at(1), QStringLiteral("second"));
}

// The list's keys, sent to the list by name: each needs a current row, which every refresh gives.
TEST_F(SnapshotCommands, KeysOfTheSnapshotListRunTheirCommandsOnTheCurrentRow) {
    QTreeWidget* list = listSnaps();
    // The load's refresh made row 0 current with no click.
    ASSERT_EQ(list->currentItem(), list->topLevelItem(0));  // after the load's refresh

    QStringList opened;
    window->setDialogRunner([&](QDialog& dialog) {
        auto& stats = static_cast<frmStats&>(dialog);
        opened << Named<QLabel>(stats, "lblDate")->text();
        if (Named<QLabel>(stats, "lblDate")->text().startsWith("02/")) {
            Named<QLineEdit>(stats, "txtComments")->setText("edited");
            QTest::mouseClick(Named<QPushButton>(stats, "cmdOK"), Qt::LeftButton);
        }
    });
    // Return on row 0 and keypad Enter on row 1 each open Stats on the current row.
    QTest::keyClick(list, Qt::Key_Return);
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened, QStringList({"01/01/2006 10:00:00", "02/01/2006 10:00:00"}));
    // The refresh after an edit keeps the edited row current.
    ASSERT_EQ(Rows(1).at(1), QStringLiteral("edited"));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));

    // One menu the tracker saw: its object name and the global point it would open at.
    struct Shown {
        QString menu;
        QPoint at;
    };
    std::vector<Shown> menus;
    // Stands in for showing a menu: it records the menu and returns no action, as if dismissed.
    window->setMenuTracker([&](QMenu& menu, const QPoint& at) {
        menus.push_back({menu.objectName(), at});
        return static_cast<QAction*>(nullptr);
    });
    // Menu and Shift+F10 open the snapshot menu, but F10 alone must not, hence two.
    QTest::keyClick(list, Qt::Key_Menu);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_F10);
    ASSERT_EQ(menus.size(), 2u);
    // One pixel taller, so a point on the row's bottom edge still counts as inside.
    const QRect row = list->visualItemRect(list->topLevelItem(1)).adjusted(0, 0, 0, 1);
    for (const Shown& shown : menus) {
        EXPECT_EQ(shown.menu, QStringLiteral("SnapShotMenu"));
        // Mapped back to the viewport, each menu point lies on row 1, the current row.
        EXPECT_TRUE(row.contains(list->viewport()->mapFromGlobal(shown.at)));
    }

    // Delete asks the same question as the button; No keeps everything, Yes deletes the selection.
    Select({2});
    // The first Delete gets No, the second Yes.
    messages->answers = {MessageAnswer::No, MessageAnswer::Yes};
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Rows().size(), 3);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(messages->shown.size(), 2u);
    for (const MessageRequest& asked : messages->shown)
        EXPECT_EQ(asked.text, QStringLiteral("Are you sure you want to delete selected snapshots?\n\nDrive C:\n"
                                             "03/01/2006 10:00:00"));
    EXPECT_EQ(Rows(), QStringList({"01/01/2006 10:00:00", "02/01/2006 10:00:00"}));
    // With row 2 gone, row 0 is the current row.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
}

TEST_F(SnapshotCommands, StatsKeepsALongCommentWholeAndRefusesOneBeyondTheBound) {
    // 65,536 characters once came back as 32,767: the text box cut them without a word.
    const QString longest(static_cast<int>(kMaxCommentBytes), QLatin1Char('x'));
    QString typed = longest;
    bool stillOpen = false;
    window->setDialogRunner([&](QDialog& dialog) {
        auto& stats = static_cast<frmStats&>(dialog);
        Named<QLineEdit>(stats, "txtComments")->setText(typed);
        QTest::mouseClick(Named<QPushButton>(stats, "cmdOK"), Qt::LeftButton);
        // Accepted means OK closed the dialog; any other result means it stayed open.
        stillOpen = dialog.result() != QDialog::Accepted;
        if (stillOpen) {
            EXPECT_EQ(Named<QLineEdit>(stats, "txtComments")->text(), typed);
        }
    });
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(0));
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(Rows(1).at(0), longest);
    // The whole comment reaches the file, plus CRLF, with no message.
    EXPECT_EQ(quorin::test::ReadAll(DataFolder() / "C" / "01-01-2006 10#00#00.cmt"), longest.toStdString() + "\r\n");
    EXPECT_TRUE(messages->shown.empty());

    // One character past the bound: OK must refuse, keep the dialog open and leave the typed text
    // in the box.
    typed = longest + QStringLiteral("y");
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(0));
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Error);
    // Column 1 shows the old comment: the refused one never replaced it.
    EXPECT_EQ(Rows(1).at(0), longest);  // the old comment stays
}

TEST_F(SnapshotCommands, OnlyARightButtonReleaseOpensAListMenu) {
    QStringList shownMenus;
    // While null, the tracker returns no action, so the menu counts as dismissed.
    const QAction* pick = nullptr;
    window->setMenuTracker([&](QMenu& menu, const QPoint&) {
        shownMenus << menu.objectName();
        return const_cast<QAction*>(pick);
    });
    QWidget* snaps = listSnaps()->viewport();
    QWidget* drives = listDrives()->viewport();
    // Left-button releases on either list must open no menu.
    QTest::mouseRelease(snaps, Qt::LeftButton, {}, RowCentre(listSnaps(), 0));
    QTest::mouseRelease(drives, Qt::LeftButton, {}, RowCentre(listDrives(), 0));
    EXPECT_TRUE(shownMenus.isEmpty());

    QTest::mouseRelease(snaps, Qt::RightButton, {}, RowCentre(listSnaps(), 0));
    QTest::mouseRelease(drives, Qt::RightButton, {}, RowCentre(listDrives(), 0));
    // Each list opens its own menu, in the order of the releases.
    EXPECT_EQ(shownMenus, QStringList({"SnapShotMenu", "DriveMenu"}));
    EXPECT_TRUE(messages->shown.empty());  // dismissed: nothing ran

    // Choosing "Delete" runs the delete command, which asks first.
    for (const QAction* action : window->SnapShotMenu()->actions())
        if (action->data().toInt() == kSnapMenuDelete) pick = action;
    // The loop above set pick to the menu's Delete action, found by its data value, so the next
    // menu returns it as chosen; row 1 is its selection.
    Select({1});
    messages->answers = {MessageAnswer::Yes};
    QTest::mouseRelease(snaps, Qt::RightButton, {}, RowCentre(listSnaps(), 1));
    // The Yes answer lets the chosen Delete remove row 1.
    EXPECT_EQ(Rows(), QStringList({"01/01/2006 10:00:00", "03/01/2006 10:00:00"}));
}

TEST_F(SnapshotCommands, DrivePropertiesOfAReadyDriveAndARefusalForOneThatIsNot) {
    listDrives()->setCurrentItem(listDrives()->topLevelItem(0));
    QTest::mouseClick(cmdProps(), Qt::LeftButton);
    // The shell fake records each drive whose properties it was asked to show.
    EXPECT_EQ(shell->driveProperties, QStringList({"C:"}));

    listDrives()->setCurrentItem(listDrives()->topLevelItem(1));
    // Row 1's drive is not ready; the menu path gets the same check as the button.
    window->RunDriveMenu(kDriveMenuProperties);
    // The count stays at one: a drive that is not ready never reaches the shell.
    EXPECT_EQ(shell->driveProperties.size(), 1);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("Drive is not ready!"));
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Error);

    // Nothing mounted at the drive's place: the Linux reason, naming the place.
    drives->drives()[1].mounted = false;
    // FillDrives rebuilds the rows from the changed fake, so row 1 is chosen again after it.
    window->FillDrives();
    listDrives()->setCurrentItem(listDrives()->topLevelItem(1));
    window->RunDriveMenu(kDriveMenuProperties);
    EXPECT_EQ(shell->driveProperties.size(), 1);
    ASSERT_EQ(messages->shown.size(), 2u);
    // The refusal names the drive's mount place and says it is not mounted.
    EXPECT_EQ(messages->shown[1].text, QStringLiteral("Drive is not ready!\n") +
                                           QString::fromStdString((dir / "mnt-D").string()) +
                                           QStringLiteral(" is not mounted."));
}

// Double-clicks go through the window as the system delivers them (press, release, press with
// the double-click, release), on the row's check box and on its text.
TEST_F(SnapshotCommands, DoubleClickTogglesTheDriveRowUnderTheMouseNotTheCurrentOne) {
    QTreeWidget* list = listDrives();
    // Real window events need the window exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWindow* handle = window->windowHandle();
    // mouseDClick goes to the QWindow, so viewport points are mapped into the window's
    // coordinates.
    auto inWindow = [&](QPoint inViewport) { return list->viewport()->mapTo(window.get(), inViewport); };
    // Asks the list's style where a row's check indicator is drawn, with an option shaped like the
    // item's.
    auto checkBoxOf = [&](QTreeWidgetItem* row) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(row);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    };
    QTreeWidgetItem* current = list->topLevelItem(0);
    QTreeWidgetItem* other = list->topLevelItem(2);
    list->setCurrentItem(current);

    // A double-click on row 2's check box toggles row 2 only, though row 0 is current.
    QTest::mouseDClick(handle, Qt::LeftButton, {}, inWindow(checkBoxOf(other)));
    EXPECT_EQ(other->checkState(0), Qt::Checked);
    EXPECT_EQ(current->checkState(0), Qt::Unchecked);
    EXPECT_EQ(window->CheckedDrivePaths(), QStringList({"E:"}));

    // A double-click on row 2's text toggles it back.
    QTest::mouseDClick(handle, Qt::LeftButton, {}, inWindow(list->visualItemRect(other).center()));
    EXPECT_EQ(other->checkState(0), Qt::Unchecked);
    EXPECT_EQ(current->checkState(0), Qt::Unchecked);

    current->setCheckState(0, Qt::Checked);
    other->setCheckState(0, Qt::Checked);
    // CheckedDrivePaths lists the checked drives in row order.
    EXPECT_EQ(window->CheckedDrivePaths(), QStringList({"C:", "E:"}));
}

TEST_F(SnapshotCommands, CtrlASelectsEveryRowAndAAloneNothing) {
    listSnaps()->setFocus();
    QTest::keyClick(listSnaps(), Qt::Key_A);
    // A alone must not select all three rows.
    EXPECT_LT(listSnaps()->selectedItems().size(), 3);
    QTest::keyClick(listSnaps(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(listSnaps()->selectedItems().size(), 3);
}

TEST(StatsFacts, WhatTheScanRecordedInWordsAndUnits) {
    const QLocale english(QLocale::English);
    MadeRecord made;
    made.files = 1234;
    made.folders = 1;
    // 1,288,490,188 / 1,073,741,824 is about 1.2, so the size reads 1.2 GiB with the exact count
    // in bytes after.
    made.bytes = 1288490188;
    // The arguments are format version, the made record, unread and excluded folder counts, and
    // the locale; the format line comes last.
    EXPECT_EQ(SnapshotFactLines(1, &made, 2, 7, english),
              QStringList({"Files: 1,234", "Folders: 1", "Size: 1.2 GiB (1,288,490,188 bytes)", "Unread folders: 2",
                           "Excluded folders: 7", "Format version: 1"}));
    made.bytes = 1;
    // A single byte is written as "1 byte", with no binary unit.
    EXPECT_EQ(SnapshotFactLines(2, &made, 0, 0, english).at(2), "Size: 1 byte");
    // Format 0 recorded no totals: none are made up.
    EXPECT_EQ(SnapshotFactLines(0, nullptr, 0, 0, english), QStringList({"No totals recorded", "Format version: 0"}));
}

// Has no SetUp: each test makes its own drives and SnapShots before Open.
class StatsWindow : public MainWindowFixture {
protected:
    // A SnapShot of format 1 as a scan writes it: one file, one unread and two excluded folders.
    void AddRecordedSnapshot(const std::string& displayName) {
        SnapshotStore store(DataFolder());
        std::filesystem::create_directories(store.DriveFolder('C'));
        // The .mdb name comes from the store; the writer first writes under the same name with
        // .tmp.
        auto tmp = store.SnapshotPath('C', displayName);
        const auto mdb = tmp;
        tmp.replace_extension(".tmp");
        std::ofstream{tmp};
        auto writer = SnapshotWriter::Create(tmp, {'/', ':'});
        ASSERT_TRUE(writer);
        ASSERT_TRUE((*writer)->AddFolder("C:\\", ""));
        // One file of 2048 bytes, which Stats shows as 2.0 KiB.
        ASSERT_TRUE((*writer)->Add("C:\\", "F", 2048, 1136196000, {}));
        ASSERT_TRUE((*writer)->AddUnread("C:\\ROOT\\", "Permission denied"));
        ASSERT_TRUE((*writer)->AddExcluded("C:\\TMP\\"));
        ASSERT_TRUE((*writer)->AddExcluded("C:\\VAR\\LOG\\"));
        ASSERT_TRUE((*writer)->Finish(MadeRecord{1136196000, "UTC", "1.0.0"}).ok());
        // The writer is released before the rename, so its file is closed when renamed to the .mdb
        // name.
        writer->reset();
        std::filesystem::rename(tmp, mdb);
    }

    // Opens Stats on row `row` and hands the dialog to `look` while it is open.
    void OpenStats(int row, const std::function<void(frmStats&)>& look) {
        // ran shows that the Stats dialog really opened.
        bool ran = false;
        window->setDialogRunner([&](QDialog& dialog) {
            look(static_cast<frmStats&>(dialog));
            ran = true;
        });
        listSnaps()->setCurrentItem(listSnaps()->topLevelItem(row));
        QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
        EXPECT_TRUE(ran);
    }
};

TEST_F(StatsWindow, ShowsTheRecordOfTheScanOrWhyItCantBeRead) {
    UsualDrives();
    AddRecordedSnapshot("01/01/2006 10:00:00");
    AddSnapshot('C', "02/01/2006 10:00:00");  // not a SnapShot inside
    Open();
    QString facts, broken;
    OpenStats(0, [&](frmStats& stats) { facts = Named<QLabel>(stats, "lblFacts")->text(); });
    OpenStats(1, [&](frmStats& stats) { broken = Named<QLabel>(stats, "lblFacts")->text(); });
    const QStringList lines = facts.split(QLatin1Char('\n'));
    // Files, folders, size, unread, excluded and format: six lines.
    ASSERT_EQ(lines.size(), 6) << facts.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Files: ")) << facts.toStdString();
    EXPECT_TRUE(lines[0].endsWith("1"));
    // The decimal mark depends on the locale, so either is accepted.
    EXPECT_TRUE(lines[2].startsWith("Size: 2.0 KiB (") || lines[2].startsWith("Size: 2,0 KiB ("));
    // One unread folder, then the two excluded ones.
    EXPECT_TRUE(lines[3].endsWith(": 1"));
    EXPECT_TRUE(lines[4].endsWith(": 2"));
    EXPECT_EQ(lines[5], "Format version: 1");
    // A SnapShot that can't be read shows the reason in place of the facts.
    EXPECT_TRUE(broken.startsWith("The record of this scan can't be read: ")) << broken.toStdString();
}

TEST_F(StatsWindow, ACommentThatCantBeWrittenKeepsTheDialogOpenWithTheTextAndSaysWhy) {
    UsualDrives();
    AddSnapshot('C', "01/01/2006 10:00:00", "before");
    Open();
    // A comment "file" that can't be replaced: a folder with something in it.
    std::filesystem::remove(DataFolder() / "C" / "01-01-2006 10#00#00.cmt");
    dir.write("Data/C/01-01-2006 10#00#00.cmt/inside", "x");
    OpenStats(0, [&](frmStats& stats) {
        Named<QLineEdit>(stats, "txtComments")->setText("after");
        QTest::mouseClick(Named<QPushButton>(stats, "cmdOK"), Qt::LeftButton);
        // The failed write keeps the dialog open with the text as typed.
        EXPECT_NE(stats.result(), QDialog::Accepted);
        EXPECT_EQ(Named<QLineEdit>(stats, "txtComments")->text(), "after");
    });
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown[0].text.startsWith("The comment could not be saved: "))
        << messages->shown[0].text.toStdString();
    // One error message, saying why the comment was not saved.
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Error);
}

// A whole drive's list would not fit on the screen: the first ten are named, the rest counted.
TEST(DeleteQuestion, NamesTheFirstTenAndCountsTheRest) {
    // Twelve SnapShots, dated day 1 to 12; only the first has a comment, and it holds a tab.
    std::vector<SnapshotEntry> many;
    for (int day = 1; day <= 12; ++day)
        many.push_back({QStringLiteral("%1/01/2006 10:00:00").arg(day, 2, 10, QLatin1Char('0')).toStdString(),
                        day == 1 ? "tab\there" : ""});
    const QStringList lines = DeleteQuestion(QStringLiteral("Delete?"), 'D', many).split(QLatin1Char('\n'));
    // The question, a blank line, the drive line, ten entries and the count: 14 lines.
    ASSERT_EQ(lines.size(), 3 + 10 + 1);
    EXPECT_EQ(lines[2], "Drive D:");
    // The comment passes through VisibleString, so its tab is shown as an escape.
    EXPECT_EQ(lines[3], QStringLiteral("01/01/2006 10:00:00 \u2013 ") + VisibleString("tab\there"));
    EXPECT_EQ(lines[12], "10/01/2006 10:00:00");
    // 12 − 10 = 2 left uncounted by name.
    EXPECT_EQ(lines[13], "and 2 more");
}
