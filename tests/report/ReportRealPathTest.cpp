// Real paths in the report: what the comparison recorded is the one entry meant (twins equal but
// for case), and a name that is not UTF-8 reaches the shell and the Properties dialog as its bytes.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/qt/PropertiesDialog.h"
#include "platform/qt/QtShell.h"
#include "platform/testing/FakeOwnerNames.h"
#include "report/FolderTreeModel.h"
#include "report/ModifiedListModel.h"
#include "report/ReportNumbers.h"
#include "report/frmReport.h"
#include "tests/report/ReportFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

const std::string kLatin1Name = "caf\xe9.txt";  // not UTF-8: what an old Latin-1 disk holds

// Drive D holds the twins Docs/NOTE.txt and Docs/Note.txt, and Docs/café.txt in Latin-1.
class ReportRealPath : public testing::Test {
protected:
    void SetUp() override {
        world.dir.write("d/Docs/NOTE.txt", "upper");
        world.dir.write("d/Docs/Note.txt", "mixed");
        world.dir.write("d/Docs/" + kLatin1Name, "latin");
        Drive d;
        d.letter = 'D';
        d.ready = true;
        d.mountPoint = world.dir / "d";
        world.drives.drives().push_back(d);
    }

    void Load(const Rows& added, const Rows& deleted) {
        WriteResult(world.result('D'), added, deleted);
        report = std::make_unique<frmReport>(world.services());
        report->setMenuTracker([this](QMenu& menu, const QPoint&) -> QAction* {
            shown << menu.objectName();
            for (QAction* action : menu.actions())
                if (choose && !action->isSeparator() && action->data().toInt() == choose) return action;
            return nullptr;
        });
    }

    void Show() {
        ASSERT_TRUE(report->GetData('D'));
        report->Show();
    }

    // Right-clicks the selection of a view after selecting `index`.
    void MenuOn(const char* name, const QModelIndex& index, int item) {
        auto* view = report->findChild<QTreeView*>(QLatin1String(name));
        view->setCurrentIndex(index);
        choose = item;
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, view->visualRect(index).center());
    }

    std::string Real(const std::string& relative) const { return (world.dir / "d" / relative).string(); }

    ReportWorld world;
    std::unique_ptr<frmReport> report;
    QStringList shown;
    int choose = 0;
};

}  // namespace

TEST_F(ReportRealPath, AKnownRealPathPicksTheTwinAndIsWhatTooltipsAndCopyPathShow) {
    // The folder lookup alone would take NOTE.txt, the first twin in byte order.
    Load({{"D:\\DOCS\\", "NOTE.TXT", 5, Real("Docs/Note.txt")}}, {{"D:\\OLD\\", "GONE.TXT", 1, Real("Old/Gone.txt")}});
    AddSizeChange(*report, "D:\\DOCS\\NOTE.TXT", "1", "5", Real("Docs/Note.txt"));
    AddSizeChange(*report, "D:\\DOCS\\NOTE.TXT", "1", "5");
    Show();

    const FolderTreeModel& tree = report->newFiles();
    const QModelIndex folder = tree.index(0, 0);
    const QModelIndex file = tree.index(0, 0, folder);
    EXPECT_EQ(file.data(Qt::ToolTipRole).toString(), QString::fromStdString(Real("Docs/Note.txt")));
    EXPECT_EQ(folder.data(Qt::ToolTipRole).toString(), QString::fromStdString(Real("Docs")));
    EXPECT_EQ(file.data().toString(), "Note.txt");
    EXPECT_EQ(folder.data().toString(), QString::fromStdString(Real("Docs")));

    MenuOn("tvNewFiles", file, kReportMenuOpen);
    MenuOn("tvNewFiles", file, kReportMenuProperties);
    MenuOn("tvNewFiles", file, kReportMenuCopyPath);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(Real("Docs/Note.txt")));

    SCOPED_TRACE("the modified list: with a real path, and without one (an older SnapShot)");
    report->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    const ModifiedListModel& list = report->modifiedFiles();
    EXPECT_EQ(list.index(0, 0).data(Qt::ToolTipRole).toString(), QString::fromStdString(Real("Docs/Note.txt")));
    EXPECT_EQ(list.index(1, 0).data(Qt::ToolTipRole).toString(), "D:\\DOCS\\NOTE.TXT");
    MenuOn("lvModifiedFiles", list.index(0, 0), kReportMenuOpen);
    MenuOn("lvModifiedFiles", list.index(1, 0), kReportMenuOpen);
    EXPECT_EQ(world.shell.openedPaths,
              (std::vector<std::string>{Real("Docs/Note.txt"), Real("Docs/Note.txt"), Real("Docs/NOTE.txt")}));
    EXPECT_EQ(world.shell.propertiesPaths, std::vector<std::string>{Real("Docs/Note.txt")});

    SCOPED_TRACE("a deleted file: the missing menu, whose Copy path gives where it was");
    report->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    const FolderTreeModel& deleted = report->deletedFiles();
    MenuOn("tvDeletedFiles", deleted.index(0, 0, deleted.index(0, 0)), kReportMenuCopyPath);
    EXPECT_EQ(shown.last(), "MissingMenu");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(Real("Old/Gone.txt")));

    SCOPED_TRACE("a real path that is gone is not replaced by its twin");
    std::filesystem::remove(world.dir / "d" / "Docs" / "Note.txt");
    MenuOn("tvNewFiles", file, kReportMenuOpen);
    EXPECT_EQ(shown.last(), "MissingMenu");
    EXPECT_EQ(world.shell.openedPaths.size(), 3u);
}

// Both twins new: one stored name twice, each row with its own real path, once the folder is open.
TEST_F(ReportRealPath, TwinsInOneFolderEachKeepTheirOwnRealPath) {
    Load({{"D:\\DOCS\\", "NOTE.TXT", 5, Real("Docs/NOTE.txt")}, {"D:\\DOCS\\", "NOTE.TXT", 5, Real("Docs/Note.txt")}},
         {});
    Show();
    FolderTreeModel& tree = report->newFiles();
    const QModelIndex folder = tree.index(0, 0);
    tree.Expand(folder);
    ASSERT_EQ(tree.rowCount(folder), 2);
    const std::set<std::string> reals = {tree.RealPath(tree.index(0, 0, folder)).value_or(""),
                                         tree.RealPath(tree.index(1, 0, folder)).value_or("")};
    EXPECT_EQ(reals, (std::set<std::string>{Real("Docs/NOTE.txt"), Real("Docs/Note.txt")}));
}

// Twin folders (equal but for case) share their stored form; shown by real names they are two
// folders, each with its own files and totals, and as stored they are the one folder described.
TEST_F(ReportRealPath, TwinFoldersAreTwoFoldersByRealNamesAndOneAsStored) {
    world.dir.write("d/docs/a.txt", "lower");
    const Rows added = {{"D:\\DOCS\\", "A.TXT", 5, Real("docs/a.txt")},
                        {"D:\\DOCS\\", "NOTE.TXT", 5, Real("Docs/NOTE.txt")},
                        {"D:\\DOCS\\", "NOTE.TXT", 5, Real("Docs/Note.txt")}};
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "StoredNames=1" : "real names");
        report.reset();  // a report closed deletes its result file
        world.settings.WriteSetting("Settings", "StoredNames", stored ? "1" : "0");
        Load(added, {});
        Show();
        FolderTreeModel& tree = report->newFiles();
        std::vector<std::pair<QString, int>> folders;  // shown name, files once open
        for (int row = 0; row < tree.rowCount(); ++row) {
            const QModelIndex folder = tree.index(row, 0);
            tree.Expand(folder);
            folders.emplace_back(folder.data().toString(), tree.rowCount(folder));
            EXPECT_EQ(tree.index(row, 1).data().toString(), FilesText(tree.rowCount(folder)));
        }
        const auto shown = [this](const char* relative) { return QString::fromStdString(Real(relative)); };
        if (stored)
            EXPECT_EQ(folders, (std::vector<std::pair<QString, int>>{{"D:\\DOCS\\", 3}}));
        else
            EXPECT_EQ(folders, (std::vector<std::pair<QString, int>>{{shown("Docs"), 2}, {shown("docs"), 1}}));
        EXPECT_EQ(tree.totalFiles(), 3);
    }
}

// The switch StoredNames shows every path as stored, whatever real path the comparison wrote.
TEST_F(ReportRealPath, StoredNamesShowTheStoredFormEverywhere) {
    world.settings.WriteSetting("Settings", "StoredNames", "1");
    Load({{"D:\\DOCS\\", "NOTE.TXT", 5, Real("Docs/Note.txt")}}, {});
    AddSizeChange(*report, "D:\\DOCS\\NOTE.TXT", "1", "5", Real("Docs/Note.txt"));
    Show();
    const FolderTreeModel& tree = report->newFiles();
    EXPECT_EQ(tree.index(0, 0).data().toString(), "D:\\DOCS\\");
    EXPECT_EQ(tree.index(0, 0, tree.index(0, 0)).data().toString(), "NOTE.TXT");
    EXPECT_EQ(report->modifiedFiles().index(0, 0).data().toString(), "D:\\DOCS\\NOTE.TXT");
}

TEST_F(ReportRealPath, ANameThatIsNotUtf8ReachesOpenAndPropertiesAsItsBytes) {
    // An older SnapShot: no real path, so the name is found in its folder.
    Load({{"D:\\DOCS\\", "CAF\xe9.TXT", 5}}, {});
    Show();
    const FolderTreeModel& tree = report->newFiles();
    const QModelIndex file = tree.index(0, 0, tree.index(0, 0));
    MenuOn("tvNewFiles", file, kReportMenuOpen);
    MenuOn("tvNewFiles", file, kReportMenuProperties);
    QTest::keyClick(report->findChild<QTreeView*>(QStringLiteral("tvNewFiles")), Qt::Key_Return);
    const std::string bytes = Real("Docs/" + kLatin1Name);
    EXPECT_EQ(world.shell.openedPaths, (std::vector<std::string>{bytes, bytes}));
    EXPECT_EQ(world.shell.propertiesPaths, std::vector<std::string>{bytes});

    // The address for the desktop carries the byte itself, percent-encoded.
    const QUrl url = LocalFileUrl(bytes);
    EXPECT_TRUE(url.isValid());
    EXPECT_TRUE(url.toEncoded().endsWith("/Docs/caf%E9.txt")) << url.toEncoded().toStdString();

    // The dialog stats the bytes: found, with its size; the name is decoded for display only.
    FakeOwnerNames owners;
    const PropertyRows rows = PathPropertyRows(bytes, owners);
    const auto value = [&rows](const char* label) {
        for (const auto& [l, v] : rows)
            if (l == QLatin1String(label)) return v;
        return QString();
    };
    EXPECT_EQ(value("Kind"), "File");
    EXPECT_TRUE(value("Size").startsWith("5 bytes")) << value("Size").toStdString();
    EXPECT_EQ(value("Path"), QString::fromStdString(Real("Docs/caf\\xe9.txt")));  // as the command line shows it
    EXPECT_EQ(file.data().toString(), "CAF\\xe9.TXT");
    PropertiesDialog dialog(rows);
    EXPECT_TRUE(dialog.windowTitle().endsWith(" Properties"));
}

// A name may hold any byte but "/": the window shows controls as the command line does, and Open
// and Copy path still get the bytes themselves.
TEST_F(ReportRealPath, ControlCharactersShowAsEscapesWhileOpenAndCopyPathKeepTheBytes) {
    const std::string name = "bell\x1b[2J\tname.txt";
    world.dir.write("d/Docs/" + name, "abc");
    Load({{"D:\\DOCS\\", "BELL\x1b[2J\tNAME.TXT", 3, Real("Docs/" + name)}}, {});
    AddSizeChange(*report, "D:\\DOCS\\BELL\x1b[2J\tNAME.TXT", "1", "3", Real("Docs/" + name));
    report->AddNotCompared("D:\\TAB\tDIR\\", "Permission denied");
    Show();

    const QString shown = QString::fromStdString(Real("Docs/bell\\x1b[2J\\tname.txt"));
    const FolderTreeModel& tree = report->newFiles();
    const QModelIndex file = tree.index(0, 0, tree.index(0, 0));
    EXPECT_EQ(file.data().toString(), "bell\\x1b[2J\\tname.txt");
    EXPECT_EQ(file.data(Qt::ToolTipRole).toString(), shown);
    const ModifiedListModel& list = report->modifiedFiles();
    EXPECT_EQ(list.index(0, 0).data().toString(), shown);
    EXPECT_EQ(list.index(0, 0).data(Qt::ToolTipRole).toString(), shown);
    const QAbstractItemModel* notCompared = report->findChild<QTreeView*>(QStringLiteral("lvNotCompared"))->model();
    EXPECT_EQ(notCompared->index(0, 0).data().toString(), "D:\\TAB\\tDIR\\");

    MenuOn("tvNewFiles", file, kReportMenuOpen);
    MenuOn("tvNewFiles", file, kReportMenuCopyPath);
    EXPECT_EQ(world.shell.openedPaths, std::vector<std::string>{Real("Docs/" + name)});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(Real("Docs/" + name)));
}

TEST_F(ReportRealPath, FoldersNotComparedGetATabOfTheirOwnWithTheirReasons) {
    Load({}, {});
    report->SetSnapshots("01/02/2024 10:00:00", "02/02/2024 10:00:00", {}, {});
    report->AddNotCompared("D:\\ROOT\\", "Permission denied");
    report->AddNotCompared("D:\\TMP\\", "Excluded");
    Show();
    auto* tabs = report->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    // Nothing new, deleted or modified, but folders passed over: no "No changes".
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_FALSE(report->findChild<QLabel*>(QStringLiteral("lblNoChanges"))->isVisible());
    ASSERT_TRUE(tabs->isTabVisible(4));
    EXPECT_EQ(tabs->tabText(4), "Not compared (2)");
    EXPECT_TRUE(report->findChild<QLabel*>(QStringLiteral("lblSummary"))->text().endsWith(", 2 not compared"));
    const QAbstractItemModel* list = report->findChild<QTreeView*>(QStringLiteral("lvNotCompared"))->model();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->index(0, 0).data().toString(), "D:\\ROOT\\");
    EXPECT_EQ(list->index(0, 1).data().toString(), "Permission denied");
    EXPECT_EQ(list->index(1, 1).data().toString(), "Excluded");
}

TEST_F(ReportRealPath, SnapshotsOfDifferentRootsSaySoWithOrWithoutChanges) {
    Load({}, {});
    report->SetSnapshots("01/02/2024 10:00:00", "02/02/2024 10:00:00", {}, {});
    report->SetRoots("/mnt/a", "/mnt/b");
    Show();
    EXPECT_EQ(report->findChild<QLabel*>(QStringLiteral("lblNoChanges"))->text(),
              "No changes between 01/02/2024 10:00:00 and 02/02/2024 10:00:00; taken of different roots: /mnt/a and "
              "/mnt/b");

    report.reset();
    Load({}, {});
    report->SetRoots("/mnt/a", "/mnt/b");
    report->AddNotCompared("D:\\TMP\\", "Excluded");
    Show();
    EXPECT_TRUE(report->findChild<QLabel*>(QStringLiteral("lblSummary"))
                    ->text()
                    .endsWith(", 1 not compared; taken of different roots: /mnt/a and /mnt/b"));
}

// An empty folder made or removed is a folder of its tree without files, under its real path, and
// is no "No changes".
TEST_F(ReportRealPath, EmptyFoldersShowInTheTreesWithoutFiles) {
    Load({{"D:\\MADE\\", "", 0, Real("made") + "/"}, {"D:\\DOCS\\", "NOTE.TXT", 5, Real("Docs/NOTE.txt")}},
         {{"D:\\GONE\\", "", 0, Real("gone") + "/"}});
    Show();
    const FolderTreeModel& tree = report->newFiles();
    ASSERT_EQ(tree.rowCount(), 2);
    EXPECT_EQ(tree.index(1, 0).data().toString(), QString::fromStdString(Real("made")));
    EXPECT_EQ(tree.rowCount(tree.index(1, 0)), 0);
    EXPECT_EQ(tree.totalFiles(), 1);
    EXPECT_EQ(report->deletedFiles().index(0, 0).data().toString(), QString::fromStdString(Real("gone")));
    auto* tabs = report->findChild<QTabWidget*>();
    EXPECT_EQ(tabs->tabText(0), "New Discovered Files (1)");
    EXPECT_EQ(tabs->tabText(1), "Deleted Files (0)");
    EXPECT_TRUE(
        report->findChild<QLabel*>(QStringLiteral("lblSummary"))->text().endsWith(", 1 empty folder new, 1 deleted"));
    EXPECT_FALSE(report->findChild<QLabel*>(QStringLiteral("lblNoChanges"))->isVisibleTo(report.get()));
}
