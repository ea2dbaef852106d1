/*
 * Loads result databases into frmReport with GetData and checks the new and deleted folder trees,
 * the progress callbacks, the yields and the modified list. Each test writes a result into a fresh
 * ReportWorld, builds a report over its services and reads the models back. Lines renders a whole
 * tree as text so that one expectation compares all of it.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "report/FolderTreeModel.h"
#include "report/ModifiedListModel.h"
#include "report/frmReport.h"
#include "tests/report/ReportFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// A tree as lines: "C:\A\ folder 1/2", then "  NAME f.KEY" for each file.
std::vector<std::string> Lines(const FolderTreeModel& tree) {
    // Each top-level row is a folder, printed with its tag and its normal and selected image
    // numbers; under it each child is printed with its image key, indented two spaces.
    std::vector<std::string> lines;
    for (int row = 0; row < tree.rowCount(); ++row) {
        const QModelIndex folder = tree.index(row, 0);
        lines.push_back(folder.data().toString().toStdString() + " " +
                        folder.data(FolderTreeModel::TagRole).toString().toStdString() + " " +
                        std::to_string(folder.data(FolderTreeModel::ImageRole).toInt()) + "/" +
                        std::to_string(folder.data(FolderTreeModel::SelectedImageRole).toInt()));
        for (int file = 0; file < tree.rowCount(folder); ++file) {
            const QModelIndex node = tree.index(file, 0, folder);
            lines.push_back("  " + node.data().toString().toStdString() + " " +
                            node.data(FolderTreeModel::ImageKeyRole).toString().toStdString());
        }
    }
    return lines;
}

std::string Folder(char kind, int n) {
    char text[32];
    // %04d pads to four digits, so folders 0 to 999 sort in number order; for example Folder('N',
    // 42) gives C:\N0042\. Thirty-two bytes hold the result for any int.
    std::snprintf(text, sizeof text, "C:\\%c%04d\\", kind, n);
    return text;
}

}  // namespace

TEST(ReportLoad, EachFolderStartsWithItsFirstFileInBothTrees) {
    ReportWorld world;
    // JOHN'S gets Z.DOC before A.DOC, yet A.DOC is what the tree shows: each folder gets a single
    // child, its first file by name. BOTH therefore shows SETUP.EXE among the new files and
    // NOTEPAD.EXE, not Y.DOC, among the deleted.
    WriteResult(world.result(),
                {{"C:\\NEW\\", "MAKEFILE"},
                 {"C:\\DOCS\\JOHN'S\\", "Z.DOC"},
                 {"C:\\DOCS\\JOHN'S\\", "A.DOC"},
                 {"C:\\BOTH\\", "SETUP.EXE"}},
                {{"C:\\OLD\\", "X.ICO"}, {"C:\\BOTH\\", "NOTEPAD.EXE"}, {"C:\\BOTH\\", "Y.DOC"}});
    frmReport report(world.services());
    ASSERT_TRUE(report.GetData('C'));

    // Folders come in name order, each tagged "folder" with images 1 and 2; MAKEFILE has no
    // extension and gets the custom image key shown.
    EXPECT_EQ(Lines(report.newFiles()), (std::vector<std::string>{
                                            "C:\\BOTH\\ folder 1/2",
                                            "  SETUP.EXE f.EXE",
                                            "C:\\DOCS\\JOHN'S\\ folder 1/2",
                                            "  A.DOC f.DOC",
                                            "C:\\NEW\\ folder 1/2",
                                            "  MAKEFILE fcustom.vorn",
                                        }));
    EXPECT_EQ(Lines(report.deletedFiles()), (std::vector<std::string>{
                                                "C:\\BOTH\\ folder 1/2",
                                                "  NOTEPAD.EXE f.EXE",
                                                "C:\\OLD\\ folder 1/2",
                                                "  X.ICO f.ICO",
                                            }));
    // .EXE and .ICO are in the list from the start; .DOC is looked up once, in the first tree.
    EXPECT_EQ(world.icons.asked, (std::map<std::string, int>{{".DOC", 1}}));
    // With fewer than 500 folders in each tree no progress is reported.
    EXPECT_TRUE(world.progress.empty());
}

TEST(ReportLoad, ProgressNamesEvery500thFolderOfEachTree) {
    ReportWorld world;
    Rows added, deleted;
    // One file in each folder, so the folder count is the row count of each tree.
    for (int i = 0; i < 1000; ++i) added.emplace_back(Folder('N', i), "F.TXT");
    for (int i = 0; i < 500; ++i) deleted.emplace_back(Folder('D', i), "F.TXT");
    WriteResult(world.result('E'), added, deleted);
    frmReport report(world.services());
    ASSERT_TRUE(report.GetData('E'));

    // Counting restarts for each tree: the new tree reports its 500th and 1000th folders (indexes
    // 499 and 999), and the deleted tree its own 500th, though that is the 1500th folder overall.
    // Each message comes with one yield, three in all.
    EXPECT_EQ(world.progress, (std::vector<std::string>{
                                  "Loading New Files for Report: C:\\N0499\\",
                                  "Loading New Files for Report: C:\\N0999\\",
                                  "Loading Deleted Files for Report: C:\\D0499\\",
                              }));
    EXPECT_EQ(world.yields, 3);
    EXPECT_EQ(report.newFiles().rowCount(), 1000);
    EXPECT_EQ(report.deletedFiles().rowCount(), 500);
}

TEST(ReportLoad, EmptyResultGivesEmptyTreesAndNoProgress) {
    ReportWorld world;
    WriteResult(world.result(), {}, {});
    frmReport report(world.services());
    ASSERT_TRUE(report.GetData('C'));
    EXPECT_EQ(report.newFiles().rowCount(), 0);
    EXPECT_EQ(report.deletedFiles().rowCount(), 0);
    EXPECT_TRUE(world.progress.empty());
    EXPECT_EQ(world.yields, 0);
}

TEST(ReportLoad, MissingOrDamagedResultIsAFailureNamingTheFile) {
    // A null content writes no file at all; the other writes text that is not a database where
    // drive C's result goes. Both must fail with the file's name in the message and leave the
    // trees empty.
    for (const char* content : {static_cast<const char*>(nullptr), "not a database"}) {
        ReportWorld world;
        if (content) world.dir.write("Data/C/tempcomp.tmp", content);
        frmReport report(world.services());
        const Status loaded = report.GetData('C');
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.message().find("tempcomp.tmp"), std::string::npos) << loaded.message();
        EXPECT_EQ(report.newFiles().rowCount(), 0);
    }
}

TEST(ReportLoad, ModifiedRowsAddedWhileHiddenAreAllShown) {
    ReportWorld world;
    WriteResult(world.result(), {}, {});
    frmReport report(world.services());
    // The changes are added before GetData and without Show; both rows must still be there after
    // loading.
    report.SetDrive("C:");
    report.SetChanges("Changes since 01/02/2024 to 03/02/2024");
    const Change changes[] = {
        {.path = "C:\\A\\B.TXT", .field = ChangeField::Size, .oldValue = "1", .newValue = "2"},
        {.path = "C:\\A\\B.TXT", .field = ChangeField::Modified, .oldValue = "01/02/2024", .newValue = "03/02/2024"},
    };
    report.AddModified(changes);
    ASSERT_TRUE(report.GetData('C'));
    const ModifiedListModel& list = report.modifiedFiles();
    ASSERT_EQ(list.rowCount(), 2);
    // Row 1 is the second change of the same file: column 0 repeats the path and column 1
    // describes the change.
    EXPECT_EQ(list.index(1, 0).data().toString(), QStringLiteral("C:\\A\\B.TXT"));
    EXPECT_EQ(list.index(1, 1).data().toString(),
              QStringLiteral("File last modified changed from 01/02/2024 to 03/02/2024"));
}
