// The main window acts on the SnapShots and drives it lists, whatever their captions show: a row
// shows a tab or a byte that is not UTF-8 as an escape, which names no file.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <set>

#include "app/frmStats.h"
#include "tests/Named.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;
using quorin::test::Named;

namespace {

const std::string kOdd = "01/01/2006 10:00:00\xff";  // its file name holds the byte as it is
const std::string kPlain = "02/01/2006 10:00:00";

class StoredNames : public MainWindowFixture {
protected:
    std::set<std::string> FilesOfC() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(DataFolder() / "C"))
            if (e.path().filename() != "drive.lock") names.insert(e.path().filename().string());
        return names;
    }
    int RowOf(const QString& shown) const { return int(Rows().indexOf(shown)); }
};

}  // namespace

TEST_F(StoredNames, StatsAndDeleteReachTheStoreUnderTheSnapshotsRealName) {
    UsualDrives();
    AddSnapshot('C', kOdd, "before\tafter");
    AddSnapshot('C', kPlain, "plain");
    Open();
    const SnapshotStore store(DataFolder());
    const int odd = RowOf(QStringLiteral("01/01/2006 10:00:00\\xff"));
    ASSERT_GE(odd, 0) << Rows().join(", ").toStdString();
    EXPECT_EQ(Rows(1).at(odd), QStringLiteral("before\\tafter"));
    const std::set<std::string> files = FilesOfC();

    // OK on the comment as shown keeps its tab; a typed one replaces it, on the same file.
    QString typed;
    QString date, comment;
    window->setDialogRunner([&](QDialog& dialog) {
        date = Named<QLabel>(dialog, "lblDate")->text();
        comment = Named<QLineEdit>(dialog, "txtComments")->text();
        if (!typed.isEmpty()) Named<QLineEdit>(dialog, "txtComments")->setText(typed);
        QTest::mouseClick(Named<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    });
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(odd));
    QTest::mouseClick(cmdViewStats(), Qt::LeftButton);
    EXPECT_EQ(date, QStringLiteral("01/01/2006 10:00:00\\xff"));
    EXPECT_EQ(comment, QStringLiteral("before\\tafter"));
    EXPECT_EQ(store.ReadComment('C', kOdd), "before\tafter");
    EXPECT_EQ(FilesOfC(), files);

    typed = QStringLiteral("typed anew");
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(odd));
    window->RunSnapShotMenu(kSnapMenuSetComment);
    EXPECT_EQ(store.ReadComment('C', kOdd), "typed anew");
    EXPECT_EQ(FilesOfC(), files);
    EXPECT_EQ(listSnaps()->currentItem(), listSnaps()->topLevelItem(odd));  // the edited row stays current
    EXPECT_EQ(Rows(1).at(odd), typed);

    // Delete takes the SnapShot and its comment by their real name, and nothing else.
    listSnaps()->clearSelection();
    listSnaps()->topLevelItem(odd)->setSelected(true);
    messages->answers = {MessageAnswer::Yes};
    QTest::mouseClick(cmdDelete(), Qt::LeftButton);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(store.SnapshotPath('C', kOdd)));
    EXPECT_FALSE(std::filesystem::exists(store.CommentPath('C', kOdd)));
    EXPECT_EQ(Rows(), QStringList{QString::fromStdString(kPlain)});
    EXPECT_EQ(store.ReadComment('C', kPlain), "plain");
}

// A volume name may read as another drive's path: the drive chosen is the row's drive.
TEST_F(StoredNames, TheDriveChosenIsTheRowsDriveWhateverItsVolumeNameReads) {
    drives->drives() = {MakeDrive('C', kDriveFixed, true, "E: backup"), MakeDrive('D', kDriveCdRom, false),
                        MakeDrive('E', kDriveRemovable, true, "C:")};
    dir.write("mnt-C/a.txt", "text");
    dir.write("mnt-E/b.txt", "text");
    settings->WriteSetting("Settings", "FirstRun", "NO");
    Open();
    ASSERT_EQ(listDrives()->topLevelItem(2)->text(0), QStringLiteral("E: C:"));

    listDrives()->setCurrentItem(listDrives()->topLevelItem(2));
    QTest::mouseClick(cmdProps(), Qt::LeftButton);
    EXPECT_EQ(shell->driveProperties, QStringList({"E:"}));

    listDrives()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(cmdScan(), Qt::LeftButton);
    EXPECT_EQ(window->CheckedDrivePaths(), QStringList({"C:"}));
    EXPECT_EQ(tabSnapShots()->currentIndex(), 0);
    EXPECT_EQ(SnapshotStore(DataFolder()).List('C').value().size(), 1u);
    EXPECT_FALSE(SnapshotStore(DataFolder()).HasSnapshots('E'));
}
