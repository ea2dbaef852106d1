#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "app/frmStats.h"
#include "store/SnapshotStore.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;

class SnapshotCommands : public MainWindowFixture {
protected:
    void SetUp() override {
        UsualDrives();
        AddSnapshot('C', "01/01/2006 10:00:00", "first");
        AddSnapshot('C', "02/01/2006 10:00:00", "second");
        AddSnapshot('C', "03/01/2006 10:00:00");
        dir.write("Data/C/tempcomp.tmp", "result");
        dir.write("Data/C/04-01-2006 10#00#00.tmp", "partial");
        Open();
    }
    void Select(std::initializer_list<int> rows) {
        listSnaps()->clearSelection();
        for (int i : rows) listSnaps()->topLevelItem(i)->setSelected(true);
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(DataFolder() / "C" / name); }
    QPoint RowCentre(QTreeWidget* list, int row) const {
        return list->visualItemRect(list->topLevelItem(row)).center();
    }
};

TEST_F(SnapshotCommands, DeleteRemovesTheSelectedSnapshotsWithTheirComments) {
    Select({0, 2});
    messages->answers = {MessageAnswer::Yes};
    QTest::mouseClick(cmdDelete(), Qt::LeftButton);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("Are you sure you want to delete selected snapshots?"));
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(Rows(), QStringList({"02/01/2006 10:00:00"}));
    EXPECT_FALSE(Exists("01-01-2006 10#00#00.mdb"));
    EXPECT_FALSE(Exists("01-01-2006 10#00#00.cmt"));
    EXPECT_TRUE(Exists("02-01-2006 10#00#00.cmt"));
}

TEST_F(SnapshotCommands, ADeleteThatFailsIsReportedAndTheOthersStillGo) {
    // A comment "file" that can't be removed: a folder with something in it.
    dir.write("Data/C/03-01-2006 10#00#00.cmt/inside", "x");
    messages->answers = {MessageAnswer::Yes};
    QTest::mouseClick(cmdDeleteAll(), Qt::LeftButton);
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[1].icon, MessageIcon::Error);
    EXPECT_TRUE(messages->shown[1].text.contains(QStringLiteral("03-01-2006 10#00#00.cmt")));
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(SnapshotCommands, DeleteAllKeepsWhatTheListDoesNotShow) {
    messages->answers = {MessageAnswer::Yes};
    QTest::mouseClick(cmdDeleteAll(), Qt::LeftButton);
    EXPECT_EQ(messages->shown.at(0).text,
              QStringLiteral("Are you sure you want to delete all snapshots for current drive ?"));
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(Exists("tempcomp.tmp"));
    EXPECT_TRUE(Exists("04-01-2006 10#00#00.tmp"));
    EXPECT_FALSE(Exists("02-01-2006 10#00#00.cmt"));
}

TEST_F(SnapshotCommands, NothingIsDeletedWhenBusyOrAnsweredNo) {
    Select({0});
    for (QPushButton* button : {cmdDelete(), cmdDeleteAll()}) {
        // Busy, even after Stop was asked: refused with a notice, and nothing asked.
        messages->shown.clear();
        window->SetBusy(QStringLiteral("Scanning... Please wait..."));
        window->StopFlag() = true;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text, QStringLiteral("Can't delete while scaning or comparing !"));
        EXPECT_EQ(messages->shown[0].icon, MessageIcon::Information);
        EXPECT_EQ(messages->shown[0].buttons, MessageButtons::Ok);
        window->SetIdle();

        messages->answers = {MessageAnswer::No};
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Rows().size(), 3);
    }
}

TEST_F(SnapshotCommands, EmptyListMeansNothingHappensAndNothingIsShown) {
    tabSnapShots()->setCurrentIndex(2);  // E: has no SnapShots
    ASSERT_TRUE(Rows().isEmpty());
    bool dialogShown = false;
    window->setDialogRunner([&](QDialog&) { dialogShown = true; });
    for (QPushButton* button : {cmdDelete(), cmdDeleteAll(), cmdViewStats()}) QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_FALSE(dialogShown);
}

TEST_F(SnapshotCommands, StatsShowsTheRowAndOkWritesOrRemovesTheComment) {
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(0));
    QString drive, date, comment;
    QString typed = QStringLiteral("after the update");
    window->setDialogRunner([&](QDialog& dialog) {
        auto& stats = static_cast<frmStats&>(dialog);
        drive = stats.lblDrive->text();
        date = stats.lblDate->text();
        comment = stats.txtComments->text();
        stats.txtComments->setText(typed);
        QTest::mouseClick(stats.cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_EQ(drive, QStringLiteral("C:"));
    EXPECT_EQ(date, QStringLiteral("01/01/2006 10:00:00"));
    EXPECT_EQ(comment, QStringLiteral("first"));
    EXPECT_EQ(Rows(1).at(0), typed);
    EXPECT_EQ(quorin::test::ReadAll(DataFolder() / "C" / "01-01-2006 10#00#00.cmt"), "after the update\r\n");

    typed.clear();
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(0));
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_EQ(Rows(1).at(0), QString());
    EXPECT_FALSE(Exists("01-01-2006 10#00#00.cmt"));

    // Closing the dialog without OK keeps the comment.
    window->setDialogRunner([](QDialog& dialog) { static_cast<frmStats&>(dialog).txtComments->setText("lost"); });
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(1));
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_EQ(Rows(1).at(1), QStringLiteral("second"));
}

TEST_F(SnapshotCommands, StatsKeepsALongCommentWholeAndRefusesOneBeyondTheBound) {
    // 65,536 characters once came back as 32,767: the text box cut them without a word.
    const QString longest(static_cast<int>(kMaxCommentBytes), QLatin1Char('x'));
    QString typed = longest;
    bool stillOpen = false;
    window->setDialogRunner([&](QDialog& dialog) {
        auto& stats = static_cast<frmStats&>(dialog);
        stats.txtComments->setText(typed);
        QTest::mouseClick(stats.cmdOK, Qt::LeftButton);
        stillOpen = dialog.result() != QDialog::Accepted;
        if (stillOpen) {
            EXPECT_EQ(stats.txtComments->text(), typed);
        }
    });
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(0));
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(Rows(1).at(0), longest);
    EXPECT_EQ(quorin::test::ReadAll(DataFolder() / "C" / "01-01-2006 10#00#00.cmt"), longest.toStdString() + "\r\n");
    EXPECT_TRUE(messages->shown.empty());

    typed = longest + QStringLiteral("y");
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(0));
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(Rows(1).at(0), longest);  // the old comment stays
}

TEST_F(SnapshotCommands, OnlyARightButtonReleaseOpensAListMenu) {
    QStringList shownMenus;
    const QAction* pick = nullptr;
    window->setMenuTracker([&](QMenu& menu, const QPoint&) {
        shownMenus << menu.objectName();
        return const_cast<QAction*>(pick);
    });
    QWidget* snaps = listSnaps()->viewport();
    QWidget* drives = listDrives()->viewport();
    QTest::mouseRelease(snaps, Qt::LeftButton, {}, RowCentre(listSnaps(), 0));
    QTest::mouseRelease(drives, Qt::LeftButton, {}, RowCentre(listDrives(), 0));
    EXPECT_TRUE(shownMenus.isEmpty());

    QTest::mouseRelease(snaps, Qt::RightButton, {}, RowCentre(listSnaps(), 0));
    QTest::mouseRelease(drives, Qt::RightButton, {}, RowCentre(listDrives(), 0));
    EXPECT_EQ(shownMenus, QStringList({"SnapShotMenu", "DriveMenu"}));
    EXPECT_TRUE(messages->shown.empty());  // dismissed: nothing ran

    // Choosing "Delete" runs the delete command, which asks first.
    pick = window->SnapShotMenu()->actions().at(3);
    Select({1});
    messages->answers = {MessageAnswer::Yes};
    QTest::mouseRelease(snaps, Qt::RightButton, {}, RowCentre(listSnaps(), 1));
    EXPECT_EQ(Rows(), QStringList({"01/01/2006 10:00:00", "03/01/2006 10:00:00"}));
}

TEST_F(SnapshotCommands, DrivePropertiesOfAReadyDriveAndARefusalForOneThatIsNot) {
    listDrives()->setCurrentItem(listDrives()->topLevelItem(0));
    QTest::mouseClick(cmdProps(), Qt::LeftButton);
    EXPECT_EQ(shell->driveProperties, QStringList({"C:"}));

    listDrives()->setCurrentItem(listDrives()->topLevelItem(1));
    window->RunDriveMenu(kDriveMenuProperties);
    EXPECT_EQ(shell->driveProperties.size(), 1);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("Drive is not ready!"));
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Error);
}

TEST_F(SnapshotCommands, DoubleClickTogglesADriveCheckAndCheckedDrivesComeInListOrder) {
    QTreeWidget* list = listDrives();
    QTreeWidgetItem* row = list->topLevelItem(2);
    list->setCurrentItem(row);
    Q_EMIT list->itemDoubleClicked(row, 0);
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(window->CheckedDrivePaths(), QStringList({"C:", "E:"}));
    Q_EMIT list->itemDoubleClicked(row, 0);
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
}

TEST_F(SnapshotCommands, CtrlASelectsEveryRowAndAAloneNothing) {
    listSnaps()->setFocus();
    QTest::keyClick(listSnaps(), Qt::Key_A);
    EXPECT_LT(listSnaps()->selectedItems().size(), 3);
    QTest::keyClick(listSnaps(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(listSnaps()->selectedItems().size(), 3);
}
