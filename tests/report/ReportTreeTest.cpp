/*
 * Tests of the deleted-files folder tree in the report window. Each test writes a comparison
 * result holding only deleted rows, builds the report, loads it and finds the tree view by name.
 * Folders are then expanded or collapsed through that view, and Look reads back each folder's tag,
 * its two pictures and its child names. The tests require the following: before expansion a folder
 * shows one file; the first expansion inserts the rest, sorted, in one block; later expansions
 * insert nothing; the pictures follow the open or closed state; and after the report closes,
 * expanding reads nothing.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTreeView>

#include <gtest/gtest.h>

#include "report/FolderTreeModel.h"
#include "report/frmReport.h"
#include "tests/report/ReportFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// Snapshot of one folder row: its tag text, its normal and selected picture numbers, and its
// children's display text in row order.
struct Node {
    std::string tag;
    int image;
    int selected;
    std::vector<std::string> files;
};

// Reads the three custom roles from the folder index itself, then the display text of column 0 of
// each child, so files holds exactly the rows the model reports now.
Node Look(const FolderTreeModel& tree, const QModelIndex& folder) {
    Node node{folder.data(FolderTreeModel::TagRole).toString().toStdString(),
              folder.data(FolderTreeModel::ImageRole).toInt(),
              folder.data(FolderTreeModel::SelectedImageRole).toInt(),
              {}};
    for (int row = 0; row < tree.rowCount(folder); ++row)
        node.files.push_back(tree.index(row, 0, folder).data().toString().toStdString());
    return node;
}

class ReportTree : public testing::Test {
protected:
    // The result must be written before frmReport is built and loaded, and the tester is attached
    // before GetData so that the load's own model signals are checked too.
    void Load(const Rows& deleted) {
        WriteResult(world.result(), {}, deleted);
        report = std::make_unique<frmReport>(world.services());
        // Checks every signal and answer of the model from the load on.
        tester = std::make_unique<QAbstractItemModelTester>(&report->deletedFiles(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_TRUE(report->GetData('C'));
        // Found by object name, so renaming the widget makes every test here fail at this
        // assertion.
        view = report->findChild<QTreeView*>(QStringLiteral("tvDeletedFiles"));
        ASSERT_NE(view, nullptr);
    }

    ReportWorld world;
    std::unique_ptr<frmReport> report;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QTreeView* view = nullptr;
};

}  // namespace

TEST_F(ReportTree, FirstExpansionAddsTheOtherFilesOnceAndFolderPicturesFollow) {
    // Written out of order, with an apostrophe in the folder.
    Load({{"C:\\JOHN'S\\", "C.TXT"}, {"C:\\JOHN'S\\", "A.TXT"}, {"C:\\JOHN'S\\", "B.TXT"}});
    FolderTreeModel& tree = report->deletedFiles();
    const QModelIndex folder = tree.index(0, 0);
    // Made after Load, so only insertions caused by the expansions below are counted.
    QSignalSpy inserted(&tree, &QAbstractItemModel::rowsInserted);

    view->expand(folder);
    // Written as C, A, B, the folder's other files arrive in one rowsInserted signal, not one
    // signal per file.
    EXPECT_EQ(inserted.count(), 1);
    const Node open = Look(tree, folder);
    EXPECT_EQ(open.tag, "yes");
    EXPECT_EQ(open.image, kOpenFolder);
    EXPECT_EQ(open.selected, kOpenFolderSelected);
    EXPECT_EQ(open.files, (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT"}));

    view->collapse(folder);
    const Node closed = Look(tree, folder);
    // The tag stays "yes" after collapsing; it marks the folder as already filled, which is why
    // the second expansion below inserts nothing.
    EXPECT_EQ(closed.tag, "yes");
    EXPECT_EQ(closed.image, kClosedFolder);
    EXPECT_EQ(closed.selected, kClosedFolderSelected);

    view->expand(folder);
    // Still 1: re-expanding reuses the rows added the first time and changes only the picture.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Look(tree, folder).files.size(), 3u);
    EXPECT_EQ(Look(tree, folder).image, kOpenFolder);
}

TEST_F(ReportTree, FolderWithOneFileOpensWithoutAddingAny) {
    Load({{"C:\\ONE\\", "ONLY.TXT"}, {"C:\\TWO\\", "A"}, {"C:\\TWO\\", "B"}});
    FolderTreeModel& tree = report->deletedFiles();
    QSignalSpy inserted(&tree, &QAbstractItemModel::rowsInserted);
    view->expand(tree.index(0, 0));
    // With its only file already shown there is nothing to insert, yet the folder is still tagged
    // "yes" and drawn open.
    EXPECT_EQ(inserted.count(), 0);
    const Node node = Look(tree, tree.index(0, 0));
    EXPECT_EQ(node.tag, "yes");
    EXPECT_EQ(node.image, kOpenFolder);
    EXPECT_EQ(node.files, (std::vector<std::string>{"ONLY.TXT"}));
    // Another folder is untouched, and collapsing a folder never opened changes nothing.
    view->collapse(tree.index(1, 0));
    // "folder" is the tag of a folder never expanded; collapsing it leaves that tag and the closed
    // picture alone.
    EXPECT_EQ(Look(tree, tree.index(1, 0)).tag, "folder");
    EXPECT_EQ(Look(tree, tree.index(1, 0)).image, kClosedFolder);
}

TEST_F(ReportTree, ExpandingAfterTheReportClosedReadsNothing) {
    Load({{"C:\\A\\", "1"}, {"C:\\A\\", "2"}});
    // The report object stays alive in the unique_ptr, so the model and view can still be used
    // after close.
    report->close();
    FolderTreeModel& tree = report->deletedFiles();
    view->expand(tree.index(0, 0));
    // Only the one file present since the load remains, and the tag is not switched to "yes".
    EXPECT_EQ(Look(tree, tree.index(0, 0)).files.size(), 1u);
    EXPECT_EQ(Look(tree, tree.index(0, 0)).tag, "folder");
}
