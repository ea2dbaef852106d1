// The report of a comparison that asked the package manager: the text of each change in the
// lists' tips, and "Only changes no package explains" filtering the trees and the lists.
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include "report/FolderTreeModel.h"
#include "report/ModifiedListModel.h"
#include "report/MovedListModel.h"
#include "report/frmReport.h"
#include "tests/report/ReportFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// Shared by the new TOOL and the modified TOOL.CONF. The arrow is UTF-8, so the expected strings
// are built with QString::fromUtf8.
const char* const kUpgrade = "by package upgrade: tool 1.2-1 \u2192 1.3-1";

// Explained: the new TOOL, the deleted OLD.MAN, the move of LIB.SO and one modified file; the
// rest is not: a new NOTES.TXT beside TOOL, a folder with an unexplained deletion alone, and a
// modified file changed outside the package manager.
class ReportPackages : public testing::Test {
protected:
    void SetUp() override {
        // The result's folder must exist before the writer creates the file.
        std::filesystem::create_directories(world.result('C').parent_path());
        auto writer = ResultWriter::Create(world.result('C'));
        ASSERT_TRUE(writer) << writer.message();
        auto& w = **writer;
        // The new /usr/lib/lib.so and the deleted /opt/lib.so share this identity, so PairMoves
        // makes them the one move.
        const ResultIdentity moved{.ino = 7, .size = 3, .mtimeNs = 5, .links = 1};
        // Rows without an identity stay plain new or deleted rows.
        ASSERT_TRUE(w.Add(ResultTable::New, "C:\\USR\\BIN\\", "TOOL", 8, "/usr/bin/tool"));
        ASSERT_TRUE(w.Add(ResultTable::New, "C:\\USR\\BIN\\", "NOTES.TXT", 4, "/usr/bin/notes.txt"));
        ASSERT_TRUE(w.Add(ResultTable::New, "C:\\USR\\LIB\\", "LIB.SO", 3, "/usr/lib/lib.so", &moved));
        ASSERT_TRUE(w.Add(ResultTable::Deleted, "C:\\USR\\MAN\\", "OLD.MAN", 2, "/usr/man/old.man"));
        ASSERT_TRUE(w.Add(ResultTable::Deleted, "C:\\HOME\\", "GONE.TXT", 2, "/home/gone.txt"));
        ASSERT_TRUE(w.Add(ResultTable::Deleted, "C:\\OPT\\", "LIB.SO", 3, "/opt/lib.so", &moved));
        ASSERT_TRUE(w.PairMoves());
        ASSERT_TRUE(w.MarkExplained());
        // Row 1 of each table, in the order of Add, is TOOL, OLD.MAN and the single move.
        // NOTES.TXT and GONE.TXT get no explanation.
        ASSERT_TRUE(w.SetExplanation(ResultRows::New, 1, "tool", true, kUpgrade));
        ASSERT_TRUE(w.SetExplanation(ResultRows::Deleted, 1, "man", true, "by package removal: man 1-1"));
        ASSERT_TRUE(w.SetExplanation(ResultRows::Moved, 1, "lib", true, "by package install: lib 2-1"));
        ASSERT_TRUE(w.Finish());
        writer.value().reset();

        report = std::make_unique<frmReport>(world.services());
        report->SetDrive("C:");
        report->SetSnapshots("01/03/2026", "02/03/2026", {}, {});
        // Modified changes go to the report directly rather than through the result file: this one
        // is explained (Yes) and `outside` is not (No).
        const Change upgraded{.path = "C:\\ETC\\TOOL.CONF",
                              .field = ChangeField::Size,
                              .oldValue = "1",
                              .newValue = "2",
                              .package = "tool",
                              .explained = Explained::Yes,
                              .why = kUpgrade};
        const Change outside{.path = "C:\\ETC\\CONF",
                             .field = ChangeField::Size,
                             .oldValue = "1",
                             .newValue = "2",
                             .package = "conf",
                             .explained = Explained::No,
                             .why = "changed outside the package manager"};
        // Pointer and count: a one-element span holding each change.
        report->AddModified({&upgraded, 1});
        report->AddModified({&outside, 1});
        ASSERT_TRUE(report->GetData('C'));
        report->Show();
    }

    // Title of the tab at index i, which carries its row count.
    QString Tab(int i) const { return report->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->tabText(i); }

    ReportWorld world;
    std::unique_ptr<frmReport> report;
};

}  // namespace

TEST_F(ReportPackages, TheFilterKeepsOnlyWhatNoPackageExplains) {
    QCheckBox* only = report->unexplainedOnly();
    ASSERT_NE(only, nullptr);
    EXPECT_TRUE(only->isVisible());
    EXPECT_EQ(only->text(), QStringLiteral("Only changes no package explains"));
    // Unfiltered: TOOL and NOTES.TXT are new, OLD.MAN and GONE.TXT are deleted, and the lib.so
    // pair is counted only as the one move.
    EXPECT_EQ(Tab(0), QStringLiteral("New Discovered Files (2)"));
    EXPECT_EQ(Tab(1), QStringLiteral("Deleted Files (2)"));
    EXPECT_EQ(Tab(2), QStringLiteral("Modified Files (2)"));
    EXPECT_EQ(Tab(3), QStringLiteral("Moved Files (1)"));
    // The text of a change in its tip.
    const auto& modified = report->modifiedFiles();
    // The tip gives the change's own description, then the explanation on the next line.
    EXPECT_EQ(modified.index(0, 1).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Size changed from 1 byte to 2 bytes\n") + QString::fromUtf8(kUpgrade));
    EXPECT_EQ(report->movedFiles().index(0, 1).data(Qt::ToolTipRole).toString(),
              QStringLiteral("/usr/lib/lib.so\nby package install: lib 2-1"));
    FolderTreeModel& tree = report->newFiles();
    const QModelIndex bin = tree.index(0, 0);
    // The folder's file count is read after Expand, as the other tree tests do.
    tree.Expand(bin);
    ASSERT_EQ(tree.rowCount(bin), 2);
    // NOTES.TXT comes before TOOL. Being unexplained, its tip is only the real path.
    EXPECT_EQ(tree.index(0, 0, bin).data(Qt::ToolTipRole).toString(), QStringLiteral("/usr/bin/notes.txt"));
    EXPECT_EQ(tree.index(1, 0, bin).data(Qt::ToolTipRole).toString(),
              QStringLiteral("/usr/bin/tool\n") + QString::fromUtf8(kUpgrade));

    // Checking the box drops every explained row: TOOL, OLD.MAN, TOOL.CONF and the move.
    only->setChecked(true);
    EXPECT_EQ(Tab(0), QStringLiteral("New Discovered Files (1)"));
    EXPECT_EQ(Tab(1), QStringLiteral("Deleted Files (1)"));
    EXPECT_EQ(Tab(2), QStringLiteral("Modified Files (1)"));
    EXPECT_EQ(Tab(3), QStringLiteral("Moved Files (0)"));
    FolderTreeModel& added = report->newFiles();
    ASSERT_EQ(added.rowCount(), 1);
    // The BIN folder stays, now holding only NOTES.TXT.
    ASSERT_EQ(added.rowCount(added.index(0, 0)), 1);
    EXPECT_EQ(added.StoredPath(added.index(0, 0, added.index(0, 0))), "C:\\USR\\BIN\\NOTES.TXT");
    FolderTreeModel& deleted = report->deletedFiles();
    ASSERT_EQ(deleted.rowCount(), 1);
    // USR\MAN disappears with OLD.MAN, leaving only HOME.
    EXPECT_EQ(deleted.StoredPath(deleted.index(0, 0)), "C:\\HOME\\");
    ASSERT_EQ(modified.rowCount(), 1);
    EXPECT_EQ(modified.StoredPath(0), "C:\\ETC\\CONF");
    EXPECT_EQ(report->movedFiles().rowCount(), 0);

    // Unchecking restores every row in the same model objects held above.
    only->setChecked(false);
    EXPECT_EQ(Tab(0), QStringLiteral("New Discovered Files (2)"));
    EXPECT_EQ(modified.rowCount(), 2);
    EXPECT_EQ(report->movedFiles().rowCount(), 1);
}

// The result has no explanations and MarkExplained never runs: the filter stays hidden, and a tip
// holds only the change text.
TEST(ReportWithoutPackages, NoFilterWhereThePackageManagerWasNotAsked) {
    ReportWorld world;
    WriteResult(world.result('C'), {Row("C:\\A\\", "B.TXT", 1, "/a/b.txt")}, {});
    frmReport report(world.services());
    report.SetSnapshots("01/03/2026", "02/03/2026", {}, {});
    AddSizeChange(report, "C:\\A\\C.TXT", "1", "2");
    ASSERT_TRUE(report.GetData('C'));
    report.Show();
    EXPECT_FALSE(report.unexplainedOnly()->isVisible());
    EXPECT_EQ(report.modifiedFiles().index(0, 1).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Size changed from 1 byte to 2 bytes"));
}
