/*
 * Tests of the report window's fixed layout and of ReportHost's control over a report's life. The
 * window tests check the title, colour, captions, tab set, list columns, how long texts are shown,
 * the layout after resizing with its minimum size, and the help topic sent through the services.
 * The host tests check what closing, replacing, discarding or destroying does to the shown window
 * and to the result file on disk. The result of a shown report is deleted when that report ends,
 * while the result of a newer report that was never shown is kept.
 */
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "report/ReportHost.h"
#include "report/frmReport.h"
#include "tests/report/ReportFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// Looks a child widget up by object name; if it is missing, it records a non-fatal failure naming
// the control and returns null.
template <class T>
T* Control(QWidget& window, const char* name) {
    auto* control = window.findChild<T*>(QLatin1String(name));
    if (!control) ADD_FAILURE() << "no control " << name;
    return control;
}

}  // namespace

TEST(ReportWindow, OpensWithItsCaptionsTabsAndColumns) {
    ReportWorld world;
    frmReport report(world.services());
    report.SetDrive("D:");
    EXPECT_EQ(report.windowTitle(), QStringLiteral("Trace Report"));
    // 784 by 538 is the first size; the same pair returns as the smallest frame size after the
    // resize to 500 by 300 below.
    EXPECT_EQ(report.size(), QSize(784, 538));
    EXPECT_EQ(report.palette().color(QPalette::Window), QColor(254, 255, 239));
    EXPECT_EQ(Control<QLabel>(report, "lblForDrive")->text(), QStringLiteral("Trace Report for Drive >"));
    EXPECT_EQ(Control<QLabel>(report, "lblDrive")->text(), QStringLiteral("D:"));
    auto* tabs = Control<QTabWidget>(report, "SSTab1");
    // The fifth, "Not compared", shows only when the comparison passed folders over.
    ASSERT_EQ(tabs->count(), 5);
    // The fourth tab, Moved Files, is visible even with no result loaded.
    EXPECT_TRUE(tabs->isTabVisible(3));
    EXPECT_FALSE(tabs->isTabVisible(4));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("New Discovered Files"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Deleted Files"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Modified Files"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Moved Files"));
    EXPECT_TRUE(tabs->widget(0)->isAncestorOf(Control<QTreeView>(report, "tvNewFiles")));
    EXPECT_TRUE(tabs->widget(1)->isAncestorOf(Control<QTreeView>(report, "tvDeletedFiles")));
    auto* list = Control<QTreeView>(report, "lvModifiedFiles");
    EXPECT_TRUE(tabs->widget(2)->isAncestorOf(list));
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File"));
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Modifications"));
    // The two widths add up to 287 + 383 = 670 pixels.
    EXPECT_EQ(list->columnWidth(0), 287);
    EXPECT_EQ(list->columnWidth(1), 383);
    auto* moved = Control<QTreeView>(report, "lvMovedFiles");
    EXPECT_TRUE(tabs->widget(3)->isAncestorOf(moved));
    EXPECT_EQ(moved->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("From"));
    EXPECT_EQ(moved->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("To"));
}

// At the window's first size, a path of 300 characters leaves Files and Size in view, shortened in
// its middle; a modification wider than the list widens its column instead of being cut.
TEST(ReportWindow, LongTextsLeaveTheColumnsInView) {
    ReportWorld world;
    std::string put = "C:\\";
    while (put.size() < 300) put += "A LONG FOLDER NAME\\";
    WriteResult(world.result(), {{put, "NEW.DOC", 2048}, {"C:\\SHORT\\", "B.DOC", 1}}, {{put, "OLD.DOC", 10}});
    frmReport report(world.services());
    ASSERT_TRUE(report.GetData('C'));
    const std::string longValue(120, 'x');
    // A 120-character value, wider than the Modifications column, tests that this column grows
    // instead of cutting the text.
    AddSizeChange(report, "C:\\A.TXT", "1", longValue);
    AddSizeChange(report, "C:\\B.TXT", "1", "2");
    report.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
    auto* tabs = Control<QTabWidget>(report, "SSTab1");

    // Tabs 0 and 1 hold the new-files and deleted-files trees, which share the Folder, Files and
    // Size columns.
    for (int tab : {0, 1}) {
        tabs->setCurrentIndex(tab);
        auto* tree = qobject_cast<QTreeView*>(tabs->widget(tab)->findChild<QTreeView*>());
        ASSERT_NE(tree, nullptr);
        // Lets the newly shown tab lay itself out, so that header sizes reflect the visible width.
        QCoreApplication::processEvents();
        SCOPED_TRACE(tree->objectName().toStdString());
        EXPECT_FALSE(tree->isHeaderHidden());
        QStringList captions;
        for (int column = 0; column < 3; ++column)
            captions << tree->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(captions, (QStringList{"Folder", "Files", "Size"}));
        const QHeaderView* header = tree->header();
        // The right edge of Size lies inside the viewport, so Files and Size are seen without
        // scrolling.
        EXPECT_LE(header->sectionViewportPosition(2) + header->sectionSize(2), tree->viewport()->width());
        const auto textWidth = [tree](int column) {
            return tree->fontMetrics().horizontalAdvance(tree->model()->index(0, column).data().toString());
        };
        EXPECT_GE(header->sectionSize(1), textWidth(1));
        EXPECT_GE(header->sectionSize(2), textWidth(2));
        // Folder is narrower than its 307-character path, so the path is shown with its middle
        // elided.
        EXPECT_LT(header->sectionSize(0), textWidth(0));
        EXPECT_EQ(tree->textElideMode(), Qt::ElideMiddle);
    }

    tabs->setCurrentIndex(2);
    auto* list = Control<QTreeView>(report, "lvModifiedFiles");
    QCoreApplication::processEvents();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_GE(list->columnWidth(1),
              list->fontMetrics().horizontalAdvance(list->model()->index(0, 1).data().toString()));
    // The two columns together are wider than the viewport, so the list scrolls sideways instead
    // of clipping the long value.
    EXPECT_GT(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width());
    // A wider window, or a narrower File column, leaves no gap at the right.
    report.resize(1400, 700);
    list->setColumnWidth(0, 100);
    QCoreApplication::processEvents();
    EXPECT_GE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width());
}

TEST(ReportWindow, ResizingKeepsTheMinimumAndTheRightEdge) {
    ReportWorld world;
    frmReport report(world.services());
    report.show();
    report.resize(1000, 700);
    // The help button stays 10 pixels from the right edge: x = 1000 - 81 - 10 = 909.
    EXPECT_EQ(Control<QPushButton>(report, "cmdHelp")->geometry(), QRect(1000 - 81 - 10, 12, 81, 57));
    EXPECT_EQ(Control<QLabel>(report, "imgSecond")->x(), 1000 - 213);
    EXPECT_EQ(Control<QLabel>(report, "imgMid")->width(), 1000);
    // 985 = 1000 - 15 and 605 = 700 - 95, the same margins that are checked against the minimum
    // size below.
    EXPECT_EQ(Control<QTabWidget>(report, "SSTab1")->geometry(), QRect(8, 88, 985, 605));
    // The smallest size is that of the window with its frame, whatever the frame takes.
    report.resize(500, 300);
    // The resize is refused below the minimum, and that minimum applies to the frame, so the
    // client area is smaller than 784 by 538 by the frame's size.
    EXPECT_EQ(report.frameGeometry().size(), QSize(784, 538));
    EXPECT_EQ(Control<QPushButton>(report, "cmdHelp")->x(), report.width() - 81 - 10);
    EXPECT_EQ(Control<QTabWidget>(report, "SSTab1")->size(), QSize(report.width() - 15, report.height() - 95));
}

TEST(ReportWindow, HelpOpensTheReportTopic) {
    ReportWorld world;
    frmReport report(world.services());
    Control<QPushButton>(report, "cmdHelp")->click();
    // The help request is recorded in world.help rather than opened.
    EXPECT_EQ(world.help, (std::vector<std::string>{"Help.chm::/Help.html#Report"}));
}

TEST(ReportHost, ClosingTheReportReleasesAndDeletesItsResult) {
    ReportWorld world;
    WriteResult(world.result('D'), {{"C:\\A\\", "B"}}, {});
    ReportHost host(world.services());
    CompareReport& report = host.NewReport();
    ASSERT_TRUE(report.GetData('D'));
    report.Show();
    QPointer<frmReport> window = host.current();
    ASSERT_TRUE(window && window->isVisible());
    window->close();
    // The result file is already gone when close returns, with no wait needed.
    EXPECT_FALSE(std::filesystem::exists(world.result('D')));
    // The window is deleted later than the close itself, so the test runs the event loop until the
    // QPointer is cleared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    EXPECT_EQ(host.current(), nullptr);
}

TEST(ReportHost, NewReportClosesTheOpenOneFirst) {
    ReportWorld world;
    WriteResult(world.result('D'), {{"C:\\A\\", "B"}}, {});
    ReportHost host(world.services());
    ASSERT_TRUE(host.NewReport().GetData('D'));
    host.current()->Show();
    QPointer<frmReport> first = host.current();

    // The next comparison's result for another drive must survive; the shown one's must not.
    WriteResult(world.result('E'), {}, {});
    host.NewReport();
    // The shown first report is gone at once, without waiting on the event loop.
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(std::filesystem::exists(world.result('D')));
    EXPECT_TRUE(std::filesystem::exists(world.result('E')));
    ASSERT_NE(host.current(), nullptr);
    // The new report is not shown until Show is called.
    EXPECT_FALSE(host.current()->isVisible());

    // A stopped comparison's report is dropped without ever being shown.
    host.DiscardReport();
    EXPECT_EQ(host.current(), nullptr);
    // Discarding leaves the new comparison's result on disk.
    EXPECT_TRUE(std::filesystem::exists(world.result('E')));
}

TEST(ReportHost, EndOfProgramClosesTheReport) {
    ReportWorld world;
    WriteResult(world.result(), {}, {{"C:\\A\\", "B"}});
    {
        ReportHost host(world.services());
        ASSERT_TRUE(host.NewReport().GetData('C'));
        host.current()->Show();
    }
    // Destroying the host at the end of the scope closes the shown report, and that deletes its
    // result file.
    EXPECT_FALSE(std::filesystem::exists(world.result()));
}
