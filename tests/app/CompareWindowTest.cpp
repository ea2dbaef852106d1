#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>

#include "app/CompareAtStart.h"
#include "app/SecondStart.h"
#include "platform/testing/FakePackageDatabase.h"
#include "report/FolderTreeModel.h"
#include "report/ReportHost.h"
#include "report/frmReport.h"
#include "tests/Named.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;
using quorin::test::Named;
using quorin::test::WaitFor;

// Two real SnapShots of drive C: taken by the window's own Scan command, a change in between.
class CompareWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        drives->drives() = {MakeDrive('C', kDriveFixed, true, "/")};
        settings->WriteSetting("Settings", "FirstRun", "NO");
        for (const char* name : {"keep.txt", "grow.txt", "gone.txt", "docs/a.txt", "old/x.txt"})
            dir.write(std::string("mnt-C/") + name, "text");
        Open();
        listDrives()->setCurrentItem(listDrives()->topLevelItem(0));
        window->ScanCommand();
        dir.write("mnt-C/grow.txt", "longer text");
        std::filesystem::remove(dir / "mnt-C/gone.txt");
        std::filesystem::remove_all(dir / "mnt-C/old");
        dir.write("mnt-C/new/y.txt", "new");
        static_cast<FakeClock*>(ctx.clock.get())->set(3600);
        window->ScanCommand();
        messages->shown.clear();
        ASSERT_EQ(listSnaps()->topLevelItemCount(), 2);
        older = listSnaps()->topLevelItem(0)->text(0).toStdString();
        newer = listSnaps()->topLevelItem(1)->text(0).toStdString();
    }

    std::filesystem::path ResultFile() const { return DataFolder() / "C" / "tempcomp.tmp"; }
    // Report controls are found by name, as a user's test would.
    static int Rows(frmReport* report, const char* view) {
        return report->findChild<QTreeView*>(QLatin1String(view))->model()->rowCount();
    }

    std::string older, newer;
};

TEST_F(CompareWindow, CompletedComparisonOpensTheReportAndReturnsToIdle) {
    window->RunCompare(newer, older, 'C');  // either order: the engine finds the older one

    frmReport* report = window->Reports().current();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->findChild<QLabel*>(QStringLiteral("lblChanges"))->text(),
              QString::fromStdString("Changes since " + older + " to " + newer));
    EXPECT_EQ(Rows(report, "tvNewFiles"), 1);       // the folder NEW
    EXPECT_EQ(Rows(report, "tvDeletedFiles"), 2);   // the root (GONE.TXT) and OLD
    EXPECT_GE(Rows(report, "lvModifiedFiles"), 1);  // the size row, and a time row when the clock moved
    EXPECT_TRUE(std::filesystem::exists(ResultFile()));

    EXPECT_FALSE(window->IsBusy());
    EXPECT_FALSE(pbarTotal()->isVisible());
    EXPECT_FALSE(pbarFiles()->isVisible());
    EXPECT_EQ(lblProgress()->text(), kIdleProgressText);
    EXPECT_TRUE(messages->shown.empty());

    report->close();
    EXPECT_FALSE(std::filesystem::exists(ResultFile()));
}

TEST_F(CompareWindow, StoppedComparisonLeavesNoResultAndNoReport) {
    messages->answers = {MessageAnswer::Yes};
    QTimer::singleShot(0, window.get(), [this] { cmdStop()->click(); });
    window->RunCompare(older, newer, 'C');

    EXPECT_EQ(window->Reports().current(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(ResultFile()));
    EXPECT_FALSE(window->IsBusy());
    EXPECT_FALSE(pbarTotal()->isVisible());
}

// A drive kept for its SnapShots but not mounted now still carries its old mount point, where
// another drive's files may be: the comparison records no real paths then, and the report shows
// the stored paths.
// The SnapShots recorded where the drive was mounted: their real paths hold while it is away.
TEST_F(CompareWindow, ADriveThatIsNotReadyKeepsTheRecordedRealPaths) {
    window->RunCompare(older, newer, 'C');
    ASSERT_NE(window->Reports().current(), nullptr);
    const QModelIndex mounted = window->Reports().current()->newFiles().index(0, 0);
    EXPECT_EQ(window->Reports().current()->newFiles().RealPath(mounted), (dir / "mnt-C" / "new").string());
    window->Reports().current()->close();

    drives->drives()[0].ready = false;
    window->RunCompare(older, newer, 'C');
    frmReport* report = window->Reports().current();
    ASSERT_NE(report, nullptr);
    const QModelIndex folder = report->newFiles().index(0, 0);
    EXPECT_EQ(report->newFiles().RealPath(folder), (dir / "mnt-C" / "new").string());
    EXPECT_EQ(folder.data().toString(), QString::fromStdString((dir / "mnt-C" / "new").string()));
    report->close();
}

TEST_F(CompareWindow, DamagedSnapshotEndsInAMessageAndTheIdleState) {
    SnapshotStore store(DataFolder());
    std::ofstream(store.SnapshotPath('C', newer), std::ios::trunc) << "not a database";
    window->RunCompare(older, newer, 'C');

    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(window->Reports().current(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(ResultFile()));
    EXPECT_FALSE(window->IsBusy());
}

TEST_F(CompareWindow, TheDialogOffersTheListAndStartsTheComparison) {
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(1));
    window->setDialogRunner([](QDialog& dialog) {
        auto* second = dialog.findChild<QComboBox*>(QStringLiteral("cmbSecond"));
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(second->count(), 1);
        second->setCurrentIndex(0);
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    window->CompareCommand();
    ASSERT_NE(window->Reports().current(), nullptr);
    EXPECT_TRUE(window->Reports().current()->isVisible());
}

// The dialog's items show the byte as an escape, which names no file.
TEST_F(CompareWindow, ASnapshotWhoseNameIsNotUtf8IsComparedUnderItsOwnName) {
    const SnapshotStore store(DataFolder());
    const std::string odd = newer + "\xff";
    std::filesystem::rename(store.SnapshotPath('C', newer), store.SnapshotPath('C', odd));
    window->RefreshSnapshots();
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(0));
    window->setDialogRunner([](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("cmbSecond"))->setCurrentIndex(0);
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    window->CompareCommand();
    EXPECT_TRUE(messages->shown.empty()) << messages->shown.back().text.toStdString();
    frmReport* report = window->Reports().current();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(Rows(report, "tvNewFiles"), 1);
    EXPECT_EQ(Rows(report, "tvDeletedFiles"), 2);
    report->close();
}

TEST_F(CompareWindow, OneSnapshotIsNotEnough) {
    SnapshotStore(DataFolder()).Delete('C', older);
    window->RefreshSnapshots();
    bool dialogShown = false;
    window->setDialogRunner([&](QDialog&) { dialogShown = true; });
    window->CompareCommand();
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("You must have at least two snapshots to compare"));
}

// After the load nothing is picked: the dialog offers the previous and the latest, and the
// SnapShot menu's "Latest changes" compares them without asking.
TEST_F(CompareWindow, ThePreviousAndTheLatestComeFirstAndLatestChangesComparesThem) {
    window->RefreshSnapshots();
    QStringList offered;
    window->setDialogRunner([&](QDialog& dialog) {
        for (const char* list : {"cmbFirst", "cmbSecond"})
            offered << dialog.findChild<QComboBox*>(QLatin1String(list))->currentText();
    });
    window->CompareCommand();
    EXPECT_EQ(offered, QStringList({QString::fromStdString(older + "   "), QString::fromStdString(newer + "   ")}));

    QStringList items;
    window->setMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
        QAction* latest = nullptr;
        for (QAction* action : menu.actions()) {
            items << action->text();
            if (action->text() == QStringLiteral("Latest changes")) latest = action;
        }
        return latest;
    });
    QTest::keyClick(listSnaps(), Qt::Key_Menu);
    EXPECT_EQ(items,
              QStringList({"Set Comment", "Compare", "Latest changes", "Compare with the drive now", "", "Delete"}));
    frmReport* report = window->Reports().current();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->findChild<QLabel*>(QStringLiteral("lblChanges"))->text(),
              QString::fromStdString("Changes since " + older + " to " + newer));
    report->close();
}

// `quorin --compare C previous latest`: SnapShots named as quorin-cli names them open the report
// at once; a drive or SnapShot that isn't there is told in a box, with quorin-cli's exit status.
TEST_F(CompareWindow, TheCommandLineOpensTheReportOfTwoNamedSnapShots) {
    const struct {
        CompareAtStart request;
        const char* message;
    } refused[] = {
        {{"Q", "previous", "latest"}, "Drive Q: is unknown"},
        {{"CC", "", ""}, "\"CC\" is not a drive letter"},
        {{"C", "9", "latest"}, "Drive C: has no SnapShot 9 (it has 2)"},
        {{"C", "previous", "tomorrow"}, "Drive C: has no SnapShot \"tomorrow\""},
    };
    for (const auto& r : refused) {
        messages->shown.clear();
        EXPECT_EQ(StartCompareAtStart(*window, r.request), 2) << r.message;
        ASSERT_EQ(messages->shown.size(), 1u) << r.message;
        EXPECT_EQ(messages->shown[0].text, QString::fromLatin1(r.message));
        EXPECT_EQ(messages->shown[0].icon, MessageIcon::Error);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Reports().current(), nullptr);

    messages->shown.clear();
    EXPECT_EQ(StartCompareAtStart(*window, {"c:", "-1", "1"}), std::nullopt);  // either order
    ASSERT_TRUE(WaitFor([&] { return window->Reports().current() != nullptr; }));
    frmReport* report = window->Reports().current();
    EXPECT_EQ(report->findChild<QLabel*>(QStringLiteral("lblChanges"))->text(),
              QString::fromStdString("Changes since " + older + " to " + newer));
    EXPECT_TRUE(messages->shown.empty());
    report->close();
}

// A second `quorin` brings this window to the front; a second `quorin --compare C` opens the
// report here, and a request that can't be met is told here.
TEST_F(CompareWindow, ASecondStartRaisesTheWindowAndOpensTheReportItAsksFor) {
    window->showMinimized();
    TakeSecondStart(*window, {QStringLiteral("quorin")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Reports().current(), nullptr);
    EXPECT_TRUE(messages->shown.empty());

    TakeSecondStart(*window, {QStringLiteral("quorin"), QStringLiteral("--compare")});
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Error);

    TakeSecondStart(*window, {QStringLiteral("quorin"), QStringLiteral("--compare"), QStringLiteral("C")});
    ASSERT_TRUE(WaitFor([&] { return window->Reports().current() != nullptr; }));
    EXPECT_EQ(window->Reports().current()->findChild<QLabel*>(QStringLiteral("lblChanges"))->text(),
              QString::fromStdString("Changes since " + older + " to " + newer));
    window->Reports().current()->close();
}

TEST(CompareAtStartArguments, ADriveAndTwoSnapShotsOrADriveAlone) {
    const auto parse = [](QStringList words) {
        words.prepend(QStringLiteral("quorin"));
        return ParseCompareAtStart(words);
    };
    EXPECT_EQ(parse({}).value(), std::nullopt);
    EXPECT_EQ(parse({"C"}).value(), std::nullopt);  // the program's name is no option
    const struct {
        QStringList words;
        std::string letter, first, second;
    } accepted[] = {
        {{"--compare", "C", "previous", "latest"}, "C", "previous", "latest"},
        {{"--compare", "d:"}, "d:", "", ""},
        {{"--compare", "C", "-2", "-1"}, "C", "-2", "-1"},
        {{"--compare", "C", "01/03/2026 09:00:00", "1", "--other"}, "C", "01/03/2026 09:00:00", "1"},
    };
    for (const auto& a : accepted) {
        auto request = parse(a.words);
        ASSERT_TRUE(request && *request) << a.words.join(' ').toStdString();
        EXPECT_EQ((*request)->letter, a.letter);
        EXPECT_EQ((*request)->first, a.first);
        EXPECT_EQ((*request)->second, a.second);
    }
    for (const QStringList& words : {QStringList{"--compare"}, QStringList{"--compare", "C", "latest"},
                                     QStringList{"--compare", "C", "1", "2", "3"}}) {
        const auto request = parse(words);
        ASSERT_FALSE(request) << words.join(' ').toStdString();
        EXPECT_EQ(request.code(), StatusCode::BadRequest);
    }
}

// The report and the help by keyboard alone, each control found by its name: Enter on a file no
// program opens says why, F1 opens the help at the page of the window in front, Esc and Ctrl+W
// close the report and the help window.
TEST_F(CompareWindow, TheKeyboardOpensHelpAtTheWindowsPageAndClosesTheReportAndTheHelp) {
    shell->openFailure = "No program could open y.txt";
    window->RunCompare(older, newer, 'C');
    QPointer<frmReport> report = window->Reports().current();
    ASSERT_NE(report, nullptr);
    auto* tree = Named<QTreeView>(*report, "tvNewFiles");
    const QModelIndex folder = tree->model()->index(0, 0);
    tree->setCurrentIndex(tree->model()->index(0, 0, folder));
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("No program could open y.txt"));

    QTest::keyClick(tree, Qt::Key_F1);
    QTest::keyClick(listSnaps(), Qt::Key_F1);
    EXPECT_EQ(help->calls, QStringList({"ShowTopic Help.chm::/Help.html#Report", "ShowTopic Help.chm"}));
    EXPECT_EQ(help->owners, (QList<QWidget*>{report.data(), window.get()}));

    const QKeyCombination closeKeys[] = {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W};
    for (const QKeyCombination key : closeKeys) {
        if (!report) {
            window->RunCompare(older, newer, 'C');
            report = window->Reports().current();
            ASSERT_NE(report, nullptr);
        }
        report->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(report));
        QTest::keyClick(Named<QTreeView>(*report, "tvNewFiles"), key.key(), key.keyboardModifiers());
        EXPECT_TRUE(WaitFor([&] { return !report || !report->isVisible(); })) << key.toCombined();
        EXPECT_TRUE(WaitFor([&] { return !report; }));

        QTextBrowser helpWindow;
        helpWindow.setObjectName(QStringLiteral("helpWindow"));
        helpWindow.show();
        QTest::keyClick(&helpWindow, Qt::Key_F1);  // no help about the help
        QTest::keyClick(&helpWindow, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(helpWindow.isVisible()) << key.toCombined();
    }
    EXPECT_EQ(help->calls.size(), 2);
}

// "Compare with the drive now" on the older SnapShot: the drive as it is, which is the newer one's
// tree with one more file; the SnapShot taken for it is not kept.
TEST_F(CompareWindow, CompareWithTheDriveNowShowsWhatChangedSinceTheChosenSnapshot) {
    window->RefreshSnapshots();
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(1));
    dir.write("mnt-C/fresh.txt", "fresh");
    static_cast<FakeClock*>(ctx.clock.get())->set(7200);
    window->setMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions())
            if (action->text() == QStringLiteral("Compare with the drive now")) return action;
        return nullptr;
    });
    QTest::keyClick(listSnaps(), Qt::Key_Menu);

    frmReport* report = window->Reports().current();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(QString(report->findChild<QLabel*>(QStringLiteral("lblChanges"))->text())
                    .startsWith(QString::fromStdString("Changes since " + newer + " to ")));
    EXPECT_EQ(report->newFiles().totalFiles(), 1);
    EXPECT_EQ(report->deletedFiles().totalFiles(), 0);
    EXPECT_EQ(listSnaps()->topLevelItemCount(), 2);
    EXPECT_FALSE(window->IsBusy());
    EXPECT_TRUE(messages->shown.empty());
    report->close();
}

// The window asks the package manager as quorin-cli does: where the system has one and the switch
// Packages is not 0; the report then offers its filter.
TEST_F(CompareWindow, ThePackageManagerIsAskedUnlessTheSwitchSaysNo) {
    int made = 0;
    ctx.packages = [&made]() -> std::unique_ptr<PackageDatabase> {
        ++made;
        return std::make_unique<FakePackageDatabase>();
    };
    window->RunCompare(older, newer, 'C');
    ASSERT_NE(window->Reports().current(), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(window->Reports().current()->unexplainedOnly()->isVisible());
    window->Reports().current()->close();

    settings->WriteSetting("Settings", "Packages", "0");
    window->RunCompare(older, newer, 'C');
    ASSERT_NE(window->Reports().current(), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(window->Reports().current()->unexplainedOnly()->isVisible());
}
