// The report's "Moved Files" tab: its count, its rows, the menu of a row and the saved report.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "report/MovedListModel.h"
#include "report/frmReport.h"
#include "tests/report/ReportFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// Drive D is a temporary tree. Moved.txt went from Old to New and is there; GONE.TXT went from A to
// B in SnapShots without real names, and is gone since.
class ReportMoved : public testing::Test {
protected:
    void SetUp() override {
        // Only New/Moved.txt is on disk; Old/Moved.txt is named as a real path but is absent.
        world.dir.write("d/New/Moved.txt", "x");
        Drive d;
        d.letter = 'D';
        d.ready = true;
        d.mountPoint = world.dir / "d";
        world.drives.drives().push_back(d);
        // The result's folder must exist before the writer creates the file.
        std::filesystem::create_directories(world.result('D').parent_path());
        auto writer = ResultWriter::Create(world.result('D'));
        // Create yields a value that tests false on failure and carries a message.
        ASSERT_TRUE(writer) << writer.message();
        // The same identity on a deleted row and a new row is what pairs them as a move here.
        // `first` pairs the two MOVED.TXT rows and `second` the two GONE.TXT rows.
        const ResultIdentity first{.ino = 1, .size = 1, .mtimeNs = 5, .links = 1};
        const ResultIdentity second{.ino = 2, .size = 9, .mtimeNs = 5, .links = 1};
        ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "D:\\OLD\\", "MOVED.TXT", 1, Real("Old/Moved.txt"), &first));
        // An empty real path: this row has only its stored form, as in older SnapShots.
        ASSERT_TRUE((*writer)->Add(ResultTable::Deleted, "D:\\A\\", "GONE.TXT", 9, {}, &second));
        ASSERT_TRUE((*writer)->Add(ResultTable::New, "D:\\NEW\\", "MOVED.TXT", 1, Real("New/Moved.txt"), &first));
        ASSERT_TRUE((*writer)->Add(ResultTable::New, "D:\\B\\", "GONE.TXT", 9, {}, &second));
        // PairMoves runs after every Add, and Finish runs before the report reads the file.
        ASSERT_TRUE((*writer)->PairMoves());
        ASSERT_TRUE((*writer)->Finish());
        // Destroys the writer before GetData reads the result.
        writer.value().reset();

        report = std::make_unique<frmReport>(world.services());
        report->SetDrive("D:");
        report->SetSnapshots("01/03/2026 09:00:00", "02/03/2026 18:30:05", {}, {});
        ASSERT_TRUE(report->GetData('D'));
        report->Show();
        report->setMenuTracker([this](QMenu& menu, const QPoint&) -> QAction* {
            shown << menu.objectName();
            for (QAction* action : menu.actions())
                if (choose && !action->isSeparator() && action->data().toInt() == choose) return action;
            return nullptr;
        });
        list = report->findChild<QTreeView*>(QStringLiteral("lvMovedFiles"));
        // Tab 3 is Moved Files; it is brought to the front before MenuOn clicks its list.
        report->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(3);
    }

    // Returns std::string because ResultWriter::Add takes that form; the tests convert it to
    // QString where needed.
    std::string Real(const char* relative) const { return (world.dir / "d" / relative).string(); }

    void MenuOn(int row) {
        // Column 0 of the row, released over its own centre.
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, list->visualRect(list->currentIndex()).center());
    }

    ReportWorld world;
    std::unique_ptr<frmReport> report;
    // Null until SetUp finds the view by name.
    QTreeView* list = nullptr;
    QStringList shown;
    int choose = 0;
};

}  // namespace

TEST_F(ReportMoved, TheTabCountsTheMovesAndShowsBothPaths) {
    auto* tabs = report->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    // Both pairs count as moves, so the new and deleted tabs show 0.
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Moved Files (2)"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("New Discovered Files (0)"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Deleted Files (0)"));
    // Moves alone are changes.
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_FALSE(report->findChild<QLabel*>(QStringLiteral("lblNoChanges"))->isVisible());
    // The summary ends with the move count even though nothing is new or deleted.
    EXPECT_TRUE(report->findChild<QLabel*>(QStringLiteral("lblSummary"))->text().endsWith(", 2 moved"));

    // By old path; real paths where known, else the stored form.
    const QAbstractItemModel* model = list->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("D:\\A\\GONE.TXT"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("D:\\B\\GONE.TXT"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QString::fromStdString(Real("Old/Moved.txt")));
    EXPECT_EQ(model->index(1, 1).data().toString(), QString::fromStdString(Real("New/Moved.txt")));
}

TEST_F(ReportMoved, OpenAndPropertiesActOnTheNewPath) {
    choose = kReportMenuOpen;
    // Row 1 is Moved.txt, which is present at its new place.
    MenuOn(1);
    choose = kReportMenuProperties;
    MenuOn(1);
    // Not where it went any more: only Copy path, which gives the stored form.
    choose = kReportMenuCopyPath;
    // Nothing exists at D:\B\, so row 0 gets MissingMenu, and Copy path gives the stored new path.
    MenuOn(0);
    EXPECT_EQ(shown, QStringList({"FileMenu", "FileMenu", "MissingMenu"}));
    const QString moved = QString::fromStdString(Real("New/Moved.txt"));
    // Open and Properties receive the new real path, never the old one.
    EXPECT_EQ(world.shell.opened, QStringList({moved}));
    EXPECT_EQ(world.shell.properties, QStringList({moved}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("D:\\B\\GONE.TXT"));
}

TEST_F(ReportMoved, TheSavedReportHoldsTheMoves) {
    const std::filesystem::path file = world.dir / "saved.json";
    // Queues the answer the fake save picker returns to SaveReportAs.
    world.savePicker.answers.push_back({QString::fromStdString(file.string()), {}});
    report->SaveReportAs();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The saved report is JSON; an unreadable file would parse to an empty object and fail the
    // size check below.
    const QJsonObject saved = QJsonDocument::fromJson(QByteArray::fromStdString(text.str())).object();
    const QJsonArray moved = saved["moved"].toArray();
    ASSERT_EQ(moved.size(), 2);
    // moved[1] is MOVED.TXT, in the same order as the tab. "from.path" holds the stored old form
    // and "to.real" the real new path.
    EXPECT_EQ(moved[1].toObject()["from"].toObject()["path"].toString(), QStringLiteral("D:\\OLD\\MOVED.TXT"));
    EXPECT_EQ(moved[1].toObject()["to"].toObject()["real"].toString(), QString::fromStdString(Real("New/Moved.txt")));
    // Paired rows leave the "new" array empty.
    EXPECT_TRUE(saved["new"].toArray().isEmpty());
}
