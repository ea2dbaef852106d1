/*
 * Tests the report window's right-click menus: which menu a row of the new, deleted, modified or
 * not-compared view gets, what items it holds, and what reaches the fake shell, the clipboard or
 * the message box. Each fixture writes a result for drive D, loads it with GetData, shows the
 * window and installs a menu tracker in place of the popup loop. A test picks an item by setting
 * `choose` before a mouse release or Shift+F10, then reads the object names of the menus shown
 * from `shown`. Whether the path exists on disk at the moment of the release decides between
 * FileMenu and MissingMenu.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "report/FolderTreeModel.h"
#include "report/frmReport.h"
#include "tests/report/ReportFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// Drive D is a temporary tree whose names are in mixed case, as a case-sensitive disk keeps them.
// The report shows REPORT.TXT as new (it is there) and GONE.TXT as deleted (it is not).
class ReportMenu : public testing::Test {
protected:
    void SetUp() override {
        // The only file put on disk. The result stores it upper-cased as DOCS\REPORT.TXT, yet the
        // shell must receive the mixed-case Docs/Report.txt.
        world.dir.write("d/Docs/Report.txt", "x");
        Drive d;
        d.letter = 'D';
        d.ready = true;
        // Ties drive letter D to the temporary folder, the same root that Real() builds on.
        d.mountPoint = world.dir / "d";
        world.drives.drives().push_back(d);
        // One new row under DOCS and one deleted row under OLD; nothing exists on disk for OLD.
        WriteResult(world.result('D'), {{"D:\\DOCS\\", "REPORT.TXT"}}, {{"D:\\OLD\\", "GONE.TXT"}});
        report = std::make_unique<frmReport>(world.services());
        // Modified row 0 is the file on disk and row 1 is the one that is gone;
        // AModifiedRowGetsTheMenuOfItsFile depends on this order.
        AddSizeChange(*report, "D:\\DOCS\\REPORT.TXT", "1", "2");
        AddSizeChange(*report, "D:\\OLD\\GONE.TXT", "1", "2");
        ASSERT_TRUE(report->GetData('D'));
        report->show();
        // The user picks the item with the id in `choose` (even a greyed one); 0 dismisses.
        report->setMenuTracker([this](QMenu& menu, const QPoint&) -> QAction* {
            // Records the menu before choosing, so a dismissed menu is still counted in `shown`.
            shown << menu.objectName();
            for (QAction* action : menu.actions())
                if (choose && !action->isSeparator() && action->data().toInt() == choose) return action;
            // Returning nullptr stands for the user dismissing the menu.
            return nullptr;
        });
    }

    QTreeView* View(const char* name) const { return report->findChild<QTreeView*>(QLatin1String(name)); }

    // Releases a button over a view's first row, which need not be the selected one.
    void Release(const char* name, Qt::MouseButton button = Qt::RightButton) {
        QTreeView* view = View(name);
        // Always releases over the centre of the first top-level row, so the menu must follow the
        // current index, not the row under the pointer.
        QTest::mouseRelease(view->viewport(), button, {}, view->visualRect(view->model()->index(0, 0)).center());
    }

    void Select(const char* name, const QModelIndex& index) { View(name)->setCurrentIndex(index); }

    // The absolute on-disk path, in the form the fake shell records.
    QString Real(const char* relative) const { return QString::fromStdString((world.dir / "d" / relative).string()); }

    ReportWorld world;
    std::unique_ptr<frmReport> report;
    // Object names of the menus shown, in order.
    QStringList shown;
    // Data id of the item to pick; 0 picks nothing.
    int choose = 0;
};

// Renders a menu as one string per action so a whole menu can be compared against a single list:
// "-" for a separator, "id text" otherwise, with " (greyed)" added when disabled.
QStringList Items(const QMenu& menu) {
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            items << QStringLiteral("-");
            continue;
        }
        // The id is the action's data, the same value the trackers compare against `choose`.
        QString item = QString::number(action->data().toInt()) + QLatin1Char(' ') + action->text();
        if (!action->isEnabled()) item += QStringLiteral(" (greyed)");
        items << item;
    }
    return items;
}

}  // namespace

// Both menus exist before any click. Save report (4) comes after Copy path (5) despite its lower
// id, and the missing menu's first item (2) is always disabled.
TEST_F(ReportMenu, TheWindowBuildsBothMenus) {
    ASSERT_NE(report->FileMenu(), nullptr);
    ASSERT_NE(report->MissingMenu(), nullptr);
    EXPECT_EQ(Items(*report->FileMenu()),
              QStringList({"1 Open", "-", "3 Properties", "-", "5 Copy path", "4 Save report as..."}));
    EXPECT_EQ(Items(*report->MissingMenu()),
              QStringList({"2 File does not exist (greyed)", "-", "5 Copy path", "4 Save report as..."}));
}

TEST_F(ReportMenu, AnExistingFileOffersOpenAndPropertiesOnItsRealPath) {
    FolderTreeModel& tree = report->newFiles();
    // The file is selected; the release is over its folder: the selection counts.
    Select("tvNewFiles", tree.index(0, 0, tree.index(0, 0)));
    choose = kReportMenuOpen;
    Release("tvNewFiles");
    choose = kReportMenuProperties;
    Release("tvNewFiles");
    // The third release dismisses its menu, so it shows a menu but calls the shell for nothing.
    choose = 0;
    Release("tvNewFiles");
    EXPECT_EQ(shown, QStringList({"FileMenu", "FileMenu", "FileMenu"}));
    // The shell receives the real mixed-case path, not the stored upper-case form.
    EXPECT_EQ(world.shell.opened, QStringList({Real("Docs/Report.txt")}));
    EXPECT_EQ(world.shell.properties, QStringList({Real("Docs/Report.txt")}));
}

TEST_F(ReportMenu, AFolderNodeOpensTheFolderUntilItIsGone) {
    // Selects the folder node itself, so Open and Properties act on Docs.
    Select("tvNewFiles", report->newFiles().index(0, 0));
    choose = kReportMenuOpen;
    Release("tvNewFiles");
    choose = kReportMenuProperties;
    Release("tvNewFiles");
    EXPECT_EQ(world.shell.opened, QStringList({Real("Docs")}));
    EXPECT_EQ(world.shell.properties, QStringList({Real("Docs")}));

    // With Docs gone the next release shows MissingMenu. That menu has no item 1, so the tracker
    // returns nothing and `opened` stays at one entry.
    std::filesystem::remove_all(world.dir / "d" / "Docs");
    choose = kReportMenuOpen;
    Release("tvNewFiles");
    EXPECT_EQ(shown.last(), QStringLiteral("MissingMenu"));
    EXPECT_EQ(world.shell.opened.size(), 1);
}

TEST_F(ReportMenu, AnOpenThatFailsSaysSoNamingTheFile) {
    // The fake shell fails Open with this text, and the report must pass it to the message box
    // unchanged.
    world.shell.openFailure = "No program could open " + Real("Docs/Report.txt").toStdString();
    FolderTreeModel& tree = report->newFiles();
    Select("tvNewFiles", tree.index(0, 0, tree.index(0, 0)));
    choose = kReportMenuOpen;
    Release("tvNewFiles");
    ASSERT_EQ(world.messages.shown.size(), 1u);
    EXPECT_EQ(world.messages.shown[0].text, QString::fromStdString(world.shell.openFailure));
    EXPECT_EQ(world.messages.shown[0].icon, MessageIcon::Error);
}

TEST_F(ReportMenu, ARemovedFileGetsOnlyTheGreyedItemAndNothingReachesTheShell) {
    FolderTreeModel& tree = report->deletedFiles();
    // The deleted GONE.TXT under the OLD folder.
    Select("tvDeletedFiles", tree.index(0, 0, tree.index(0, 0)));
    // Picking the disabled item must reach neither Open nor Properties.
    choose = kReportMenuMissing;
    Release("tvDeletedFiles");
    EXPECT_EQ(shown, QStringList({"MissingMenu"}));
    EXPECT_TRUE(world.shell.opened.isEmpty());
    EXPECT_TRUE(world.shell.properties.isEmpty());

    // A folder where the file was is not the file.
    std::filesystem::create_directories(world.dir / "d" / "Old" / "Gone.txt");
    // A directory now stands at the file's path, but it does not count as the file, so the menu is
    // still MissingMenu.
    Release("tvDeletedFiles");
    EXPECT_EQ(shown.last(), QStringLiteral("MissingMenu"));
}

TEST_F(ReportMenu, AModifiedRowGetsTheMenuOfItsFile) {
    QTreeView* list = View("lvModifiedFiles");
    choose = kReportMenuOpen;
    // Column 1 of a modified row selects the same file as column 0.
    Select("lvModifiedFiles", list->model()->index(0, 1));
    Release("lvModifiedFiles");
    // Row 1 is GONE.TXT, which is absent from disk, hence MissingMenu.
    Select("lvModifiedFiles", list->model()->index(1, 0));
    Release("lvModifiedFiles");
    EXPECT_EQ(shown, QStringList({"FileMenu", "MissingMenu"}));
    EXPECT_EQ(world.shell.opened, QStringList({Real("Docs/Report.txt")}));
}

TEST_F(ReportMenu, OnlyARightReleaseOverASelectionShowsAMenu) {
    choose = kReportMenuOpen;
    // Nothing selected yet.
    for (const char* view : {"tvNewFiles", "tvDeletedFiles", "lvModifiedFiles"}) Release(view);
    // With no current index, a right release shows no menu, even over a row.
    EXPECT_TRUE(shown.isEmpty());

    Select("tvNewFiles", report->newFiles().index(0, 0));
    // Left and middle releases show no menu even with a selection.
    Release("tvNewFiles", Qt::LeftButton);
    Release("tvNewFiles", Qt::MiddleButton);
    EXPECT_TRUE(shown.isEmpty());

    // A report without rows anywhere.
    frmReport empty(world.services());
    // A window that never called GetData has no rows; its tracker writes into the same `shown`
    // list.
    empty.setMenuTracker([this](QMenu& menu, const QPoint&) -> QAction* {
        shown << menu.objectName();
        return nullptr;
    });
    empty.show();
    // With empty models, 10,10 lies over no row.
    for (const char* name : {"tvNewFiles", "tvDeletedFiles", "lvModifiedFiles"})
        QTest::mouseRelease(empty.findChild<QTreeView*>(QLatin1String(name))->viewport(), Qt::RightButton, {},
                            {10, 10});
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(world.shell.opened.isEmpty());
}

// A folder passed over may be unreadable or gone, so its menu opens the folder that holds it, the
// way the user can look; it is reached by the same mouse and keys as the other views'.
TEST_F(ReportMenu, ANotComparedFolderOpensItsContainingFolderAndCopiesItsPath) {
    // A separate window that holds only not-compared folders.
    frmReport passed(world.services());
    // LOCKED does not exist on disk, but its containing folder Docs does.
    passed.AddNotCompared("D:\\DOCS\\LOCKED\\", "Permission denied");
    // Neither LOST nor AND exists, so there is nothing to open.
    passed.AddNotCompared("D:\\LOST\\AND\\", "left out");
    ASSERT_TRUE(passed.GetData('D'));
    passed.Show();
    passed.setMenuTracker([this](QMenu& menu, const QPoint&) -> QAction* {
        // Tags a menu whose first item is disabled. With no separator check, the first action is
        // the Open containing folder item.
        shown << menu.objectName() + (menu.actions().front()->isEnabled() ? "" : " (greyed)");
        for (QAction* action : menu.actions())
            if (action->data().toInt() == choose) return action;
        return nullptr;
    });
    EXPECT_EQ(Items(*passed.NotComparedMenu()),
              QStringList({"6 Open containing folder", "-", "5 Copy path", "4 Save report as..."}));
    auto* list = passed.findChild<QTreeView*>(QStringLiteral("lvNotCompared"));
    // Brings tab 4, which holds lvNotCompared, to the front before the view is clicked.
    passed.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(4);
    // Selecting the reason column (1) still selects the folder of that row.
    list->setCurrentIndex(list->model()->index(0, 1));

    choose = kReportMenuOpenFolder;
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, list->visualRect(list->currentIndex()).center());
    EXPECT_EQ(world.shell.opened, QStringList({Real("Docs")}));
    choose = kReportMenuCopyPath;
    // Shift+F10 reaches the same menu from the keyboard.
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    // Copy path gives the stored form as written by AddNotCompared.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("D:\\DOCS\\LOCKED\\"));

    // Nothing of the second one is left on the disk: nothing to open.
    list->setCurrentIndex(list->model()->index(1, 0));
    choose = kReportMenuOpenFolder;
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    // Three menus were shown and only the one for LOST\AND has its open item greyed; picking that
    // item opens nothing, so `opened` stays at one.
    EXPECT_EQ(shown, QStringList({"NotComparedMenu", "NotComparedMenu", "NotComparedMenu (greyed)"}));
    EXPECT_EQ(world.shell.opened.size(), 1);
}
