// What a user does with a finished report: the keyboard, the figures, and "Save report as...".
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/CompareRun.h"
#include "cli/PrintedReport.h"
#include "compare/CompareSnapshots.h"
#include "platform/testing/FakeOwnerNames.h"
#include "platform/testing/MemorySettingsStore.h"
#include "report/FolderTreeModel.h"
#include "report/ModifiedListModel.h"
#include "report/ReportHost.h"
#include "report/ReportNumbers.h"
#include "report/ReportSave.h"
#include "report/frmReport.h"
#include "tests/compare/SnapshotFixture.h"
#include "tests/report/ReportFixture.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// Figures as a user in the United States reads them, whatever the machine's locale.
struct EnglishNumbers {
    // Setting the default locale changes how every QLocale built afterward formats figures, so the
    // grouping and decimal marks expected below don't depend on the test machine; the destructor
    // restores the C locale so later tests start alike.
    EnglishNumbers() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishNumbers() { QLocale::setDefault(QLocale::c()); }
};

// Reads the whole file as raw bytes, so CRLF line ends and UTF-8 text reach the comparisons
// unchanged; a file that can't be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// RFC 4180 as the writer uses it: quoted fields, doubled quotes, CRLF line ends.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    // Starts with one empty row so the first field has a row to join. A comma ends a field; a CRLF
    // ends a field and a row. For example, the quoted bytes for X, "QUOTED" with its inner quotes
    // doubled give that one field back: the comma inside the quotes stays, and each doubled quote
    // becomes one.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false, fieldStarted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote character and its second half is
            // skipped; a lone quote ends the quoted part.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = fieldStarted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    // Text that ends in CRLF leaves a last row with no fields, which is dropped so the rows match
    // the lines written.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// Both SnapShots are written under these two timestamps and every comparison names them, so the
// command line and the window compare the same pair.
constexpr const char* kOlder = "01/03/2026 09:00:00";
constexpr const char* kNewer = "02/03/2026 18:30:05";

// Two SnapShots of drive C, compared both by the command line and by the window.
struct Compared {
    // world's store holds both SnapShots. settings feeds the command-line run and the window's
    // comparison services, while the report window itself reads and writes world.settings through
    // world.services().
    ReportWorld world;
    MemorySettingsStore settings;
    FakeOwnerNames owners;
    WorkContext work;
    cli::SilentProgress bars;
    // Owns the window the comparison opens; each Window() call replaces it, so a reference from an
    // earlier call must not be used after a later one.
    std::unique_ptr<ReportHost> host;

    Compared() {
        // Rows are {folder, name, size, optional modified time}. GONE and the quoted name holding
        // a comma exist only in the older SnapShot, so they come out deleted; F starts at one
        // byte; A under JOHN'S is in both alike and is not reported.
        WriteSnapshot(world.store, 'C', kOlder,
                      {{"C:\\", "GONE", "2048"},
                       {"C:\\", "F", "1"},
                       {"C:\\OLD\\", "X, \"QUOTED\"", "10"},
                       {"C:\\DOCS\\JOHN'S\\", "A"}});
        // The two files under NEW and B under JOHN'S exist only here and come out new, 3145728 +
        // 1024 + 5 = 3146757 bytes in all; F grows to two bytes and gets a modified time.
        WriteSnapshot(world.store, 'C', kNewer,
                      {{"C:\\", "F", "2", "02/01/2026 10:00:00"},  // a file with two changes
                       {"C:\\NEW\\", "\xc3\xa9T\xc3\xa9.TXT", "3145728"},
                       {"C:\\NEW\\", "B.DOC", "1024"},
                       {"C:\\DOCS\\JOHN'S\\", "A"},
                       {"C:\\DOCS\\JOHN'S\\", "B", "5"}});
    }

    // Runs the command-line comparison of the same pair in the given format and returns what it
    // printed to standard output; on failure the test fails with the error stream attached.
    std::string Cli(OutputFormat format) {
        std::ostringstream out, err;
        const Status end = cli::RunCompare({'C', kOlder, kNewer, format},
                                           cli::CompareEnvironment{settings, world.store, work, out, err, owners});
        EXPECT_TRUE(end.ok()) << end.message() << err.str();
        return out.str();
    }

    // Runs the window's comparison with the report host as its sink and returns the report the
    // host is showing. The host is built first because the services refer to it.
    frmReport& Window() {
        host = std::make_unique<ReportHost>(world.services());
        CompareServices services{settings, world.store, *host, bars, work, owners};
        const CompareOutcome outcome = CompareSnapshots(CompareRequest{kOlder, kNewer, 'C', {}}, services);
        EXPECT_EQ(outcome.kind, CompareOutcome::Completed) << outcome.message;
        return *host->current();
    }
};

// Looks the view up by object name; the result is null if no child has that name.
QTreeView* View(frmReport& report, const char* name) { return report.findChild<QTreeView*>(QLatin1String(name)); }

}  // namespace

TEST(ReportSave, EachFormatIsWhatTheCommandLinePrintsAndParsesBack) {
    Compared compared;
    // Taken in the order Csv, Json, Text, the same order as the picker answers below, so cli[i]
    // pairs with the i-th save.
    const std::string cli[] = {compared.Cli(OutputFormat::Csv), compared.Cli(OutputFormat::Json),
                               compared.Cli(OutputFormat::Text)};
    frmReport& report = compared.Window();
    const QString base = QString::fromStdString((compared.world.dir / "saved").string());
    // The dialog's filter decides the format; a name without an extension gets the filter's.
    compared.world.savePicker.answers = {{base, QStringLiteral("CSV (*.csv)")},
                                         {base + QStringLiteral(".json"), QStringLiteral("JSON (*.json)")},
                                         {base, QStringLiteral("Text (*.txt)")}};
    // Ctrl+S reaches the report's shortcut only once its window is active; each press asks the
    // picker once and takes the next queued answer.
    QApplication::setActiveWindow(&report);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    for (int i = 0; i < 3; ++i) QTest::keyClick(&report, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(compared.world.savePicker.asked, 3);
    // No message was shown, so none of the three saves reported an error.
    EXPECT_TRUE(compared.world.messages.shown.empty());

    const std::string csv = ReadFile(compared.world.dir / "saved.csv");
    const std::string json = ReadFile(compared.world.dir / "saved.json");
    EXPECT_EQ(csv, cli[0]);
    EXPECT_EQ(json, cli[1]);
    EXPECT_EQ(ReadFile(compared.world.dir / "saved.txt"), cli[2]);

    // The header has nine columns; a new or deleted file fills only kind and path, and each change
    // of a modified file is a row of its own, so F takes two rows. The expected order puts the
    // non-ASCII name after B.DOC and the quoted name after GONE.
    const auto rows = ParseCsv(csv);
    const std::vector<std::vector<std::string>> expected = {
        {"kind", "path", "change", "real", "field", "old", "new", "to_path", "to_real"},
        {"new", "C:\\DOCS\\JOHN'S\\B", "", "", "", "", "", "", ""},
        {"new", "C:\\NEW\\B.DOC", "", "", "", "", "", "", ""},
        {"new", "C:\\NEW\\\xc3\xa9T\xc3\xa9.TXT", "", "", "", "", "", "", ""},
        {"deleted", "C:\\GONE", "", "", "", "", "", "", ""},
        {"deleted", "C:\\OLD\\X, \"QUOTED\"", "", "", "", "", "", "", ""},
        {"modified", "C:\\F", "Size changed from 1 byte to 2 bytes", "", "size", "1", "2", "", ""},
        {"modified", "C:\\F", "File last modified changed from 01/01/2026 10:00:00 to 02/01/2026 10:00:00", "",
         "modified", "01/01/2026 10:00:00", "02/01/2026 10:00:00", "", ""}};
    EXPECT_EQ(rows, expected);

    QJsonParseError error;
    // The JSON must parse and hold the same content as the CSV: three new entries with the
    // non-ASCII name last, the quoted name intact, and F's two changes as separate entries.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject object = document.object();
    EXPECT_EQ(object["drive"].toString(), "C:");
    EXPECT_EQ(object["older"].toString(), kOlder);
    EXPECT_EQ(object["newer"].toString(), kNewer);
    EXPECT_EQ(object["new"].toArray().size(), 3);
    EXPECT_EQ(object["new"].toArray()[2].toObject()["path"].toString(),
              QString::fromUtf8("C:\\NEW\\\xc3\xa9T\xc3\xa9.TXT"));
    EXPECT_EQ(object["deleted"].toArray()[1].toObject()["path"].toString(), "C:\\OLD\\X, \"QUOTED\"");
    const QJsonArray modified = object["modified"].toArray();
    ASSERT_EQ(modified.size(), 2);
    EXPECT_EQ(modified[0].toObject()["change"].toString(), "Size changed from 1 byte to 2 bytes");
    EXPECT_EQ(modified[1].toObject()["field"].toString(), "modified");
    EXPECT_EQ(modified[1].toObject()["old"].toString(), "01/01/2026 10:00:00");
    EXPECT_EQ(modified[1].toObject()["new"].toString(), "02/01/2026 10:00:00");
}

// What the report was told beside the result file, real paths and folders not compared, is saved too.
TEST(ReportSave, RealPathsAndFoldersNotComparedAreSaved) {
    Compared compared;
    frmReport& report = compared.Window();
    // A permissions change with a real path, added after the comparison finished; its row must
    // fill the real column and name the field in lower case.
    const Change mode{.path = "C:\\G",
                      .real = "/mnt/c/g",
                      .field = ChangeField::Permissions,
                      .oldValue = "rw-r--r--",
                      .newValue = "rwxrwxrwx"};
    report.AddModified({&mode, 1});
    // The expectations below require this folder to be the last CSV row, after every modified row,
    // with its reason in the change column.
    report.AddNotCompared("C:\\TMP\\", "excluded from both scans");
    const QString base = QString::fromStdString((compared.world.dir / "saved").string());
    compared.world.savePicker.answers = {{base, QStringLiteral("CSV (*.csv)")}};
    QApplication::setActiveWindow(&report);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    QTest::keyClick(&report, Qt::Key_S, Qt::ControlModifier);
    const auto rows = ParseCsv(ReadFile(compared.world.dir / "saved.csv"));
    // Only the last two rows are checked; the rows before them come from the comparison itself.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[rows.size() - 2],
              std::vector<std::string>({"modified", "C:\\G", "Permissions changed from rw-r--r-- to rwxrwxrwx",
                                        "/mnt/c/g", "permissions", "rw-r--r--", "rwxrwxrwx", "", ""}));
    EXPECT_EQ(rows.back(), std::vector<std::string>(
                               {"not compared", "C:\\TMP\\", "excluded from both scans", "", "", "", "", "", ""}));
}

TEST(ReportSave, TheMenusOfferItAndAFailureIsSaidNotHidden) {
    Compared compared;
    frmReport& report = compared.Window();
    // A folder that does not exist can't take the file.
    compared.world.savePicker.answers = {
        {QString::fromStdString((compared.world.dir / "no such folder" / "r.csv").string()),
         QStringLiteral("CSV (*.csv)")}};
    // Called in place of showing a menu: it returns the action whose data is kReportMenuSave, as
    // if the user had chosen Save, or no action if the menu has none.
    report.setMenuTracker([](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions())
            if (action->data().toInt() == kReportMenuSave) return action;
        return nullptr;
    });
    // Choosing Save from the missing-files menu must ask the picker exactly once and offer the
    // three filters in this order.
    report.ShowFileMenu(*report.MissingMenu(), {});
    EXPECT_EQ(compared.world.savePicker.asked, 1);
    EXPECT_EQ(compared.world.savePicker.offered, QStringList({"CSV (*.csv)", "JSON (*.json)", "Text (*.txt)"}));
    ASSERT_EQ(compared.world.messages.shown.size(), 1u);
    EXPECT_TRUE(compared.world.messages.shown[0].text.startsWith("The report could not be saved to "));
    // The failed save must not create the missing folder on the way.
    EXPECT_FALSE(std::filesystem::exists(compared.world.dir / "no such folder"));
}

TEST(ReportSave, TheExtensionTypedPicksTheFormatAndTheFilterOnlyWithoutOne) {
    // Each case is the path typed, the filter left in the dialog, and the file and format
    // expected.
    const struct {
        const char* path;
        const char* filter;
        const char* file;
        OutputFormat format;
    } cases[] = {
        {"/r/out.json", "CSV (*.csv)", "/r/out.json", OutputFormat::Json},
        {"/r/out.TXT", "JSON (*.json)", "/r/out.TXT", OutputFormat::Text},
        {"/r/out.csv", "Text (*.txt)", "/r/out.csv", OutputFormat::Csv},
        {"/r/out", "JSON (*.json)", "/r/out.json", OutputFormat::Json},
        {"/r/out", "Text (*.txt)", "/r/out.txt", OutputFormat::Text},
        // A dot that starts no known extension, as in a date written with dots.
        {"/r/Quorin C 01.03.2026", "Text (*.txt)", "/r/Quorin C 01.03.2026.txt", OutputFormat::Text},
        {"/r/out", "", "/r/out.csv", OutputFormat::Csv},
    };
    // A known extension typed in any case wins over the filter and the name is kept as typed;
    // without one, the filter's extension is appended, and an empty filter falls back to CSV. For
    // example, "/r/out" with the Text filter becomes "/r/out.txt".
    for (const auto& c : cases) {
        const SaveTarget target = SaveTargetOf(QString::fromUtf8(c.path), QString::fromUtf8(c.filter));
        EXPECT_EQ(target.file, QString::fromUtf8(c.file)) << c.path << " " << c.filter;
        EXPECT_EQ(target.format, c.format) << c.path << " " << c.filter;
    }
    // The suggested name drops the colon after the drive letter, turns each slash and colon of the
    // two timestamps into a dash, and ends in .csv.
    EXPECT_EQ(ReportFileName("C:", "01/03/2026 09:00:00", "02/03/2026 18:30:05"),
              "Quorin C 01-03-2026 09-00-00 to 02-03-2026 18-30-05.csv");
    // Backslash, asterisk, question mark, double quote, both angle brackets, bar and tab each
    // become a dash; non-ASCII letters are kept.
    EXPECT_EQ(ReportFileName("D", "a\\b*c?d\"e<f>g|h", "\xc3\xa9t\xc3\xa9\t1"),
              QString::fromUtf8("Quorin D a-b-c-d-e-f-g-h to \xc3\xa9t\xc3\xa9-1.csv"));
}

// The dialog opens where the last report went, with the comparison's name, and a typed extension
// wins over the filter left as it was.
TEST(ReportSave, StartsInTheLastFolderUsedWithTheComparisonsName) {
    Compared compared;
    frmReport& report = compared.Window();
    auto& picker = compared.world.savePicker;
    const auto folder = compared.world.dir / "reports";
    std::filesystem::create_directory(folder);
    const QString in = QString::fromStdString(folder.string());
    // The first answer types .json with the CSV filter left as it was, so JSON is written; the
    // second types no extension and gets .txt from its filter.
    picker.answers = {{in + QStringLiteral("/first.json"), QStringLiteral("CSV (*.csv)")},
                      {in + QStringLiteral("/second"), QStringLiteral("Text (*.txt)")}};
    // No report folder is stored yet, so the dialog is given an empty start folder, and the
    // suggested name is built from the drive and the two timestamps.
    report.SaveReportAs();
    EXPECT_EQ(picker.startFolder, "");  // the home folder
    EXPECT_EQ(picker.suggested, "Quorin C 01-03-2026 09-00-00 to 02-03-2026 18-30-05.csv");
    EXPECT_EQ(ReadFile(folder / "first.json"), compared.Cli(OutputFormat::Json));
    // A save stores the folder of the written file under Settings/ReportFolder in the report's own
    // settings, and the next save opens there.
    EXPECT_EQ(compared.world.settings.ReadSetting("Settings", "ReportFolder", ""), folder.string());

    report.SaveReportAs();
    EXPECT_EQ(picker.startFolder, in);
    EXPECT_EQ(ReadFile(folder / "second.txt"), compared.Cli(OutputFormat::Text));

    // A cancel remembers nothing; a folder gone since starts at home again.
    compared.world.settings.WriteSetting("Settings", "ReportFolder", (compared.world.dir / "gone").string());
    report.SaveReportAs();
    EXPECT_EQ(picker.startFolder, "");
    EXPECT_EQ(compared.world.settings.ReadSetting("Settings", "ReportFolder", ""),
              (compared.world.dir / "gone").string());
    EXPECT_TRUE(compared.world.messages.shown.empty());
}

TEST(ReportTotals, TabsSummaryAndFoldersCountFilesAndSizes) {
    // Made before the report so that its tabs and labels use US grouping and decimal marks.
    EnglishNumbers english;
    Compared compared;
    frmReport& report = compared.Window();
    auto* tabs = report.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    // Three new files and two deleted ones; the modified tab counts distinct files, not change
    // rows.
    EXPECT_EQ(tabs->tabText(0), "New Discovered Files (3)");
    EXPECT_EQ(tabs->tabText(1), "Deleted Files (2)");
    // F changed in size and date: one file, two rows.
    EXPECT_EQ(tabs->tabText(2), "Modified Files (1)");
    EXPECT_EQ(report.modifiedFiles().rowCount(), 2);
    // The 3146757 new bytes divided by 1048576 give 3.0 MiB; the deleted 2048 + 10 = 2058 bytes
    // divided by 1024 give 2.0 KiB. F counts once among the modified.
    EXPECT_EQ(report.findChild<QLabel*>(QStringLiteral("lblSummary"))->text(),
              "3 new (3.0 MiB), 2 deleted (2.0 KiB), 1 modified, 0 moved");
    EXPECT_FALSE(report.findChild<QLabel*>(QStringLiteral("lblNoChanges"))->isVisible());

    const FolderTreeModel& tree = report.newFiles();
    ASSERT_EQ(tree.rowCount(), 2);
    EXPECT_EQ(tree.index(1, 0).data().toString(), "C:\\NEW\\");
    EXPECT_EQ(tree.index(1, 1).data().toString(), "2 files");
    EXPECT_EQ(tree.index(1, 2).data().toString(), "3.0 MiB");
    EXPECT_EQ(tree.index(0, 1).data().toString(), "1 file");
    EXPECT_EQ(tree.index(0, 2).data().toString(), "5 B");
    // A long path is never cut short: the whole of it is the tooltip.
    EXPECT_EQ(tree.index(0, 0, tree.index(1, 0)).data(Qt::ToolTipRole).toString(), "C:\\NEW\\B.DOC");
}

TEST(ReportTotals, FiguresGroupAndRoundAsTheLocaleDoes) {
    // The locales are passed in, so these figures don't depend on the default locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        long long bytes;
        const char* text;
    } sizes[] = {{0, "0 B"},           {1023, "1,023 B"},      {1024, "1.0 KiB"},     {1048524, "1,023.9 KiB"},
                 {1048575, "1.0 MiB"}, {50540000, "48.2 MiB"}, {1LL << 40, "1.0 TiB"}};
    for (const auto& size : sizes) EXPECT_EQ(SizeText(size.bytes, english), size.text) << size.bytes;
    // German groups thousands with a dot and writes the decimal mark as a comma.
    EXPECT_EQ(CountText(1931, german), "1.931");
    EXPECT_EQ(SizeText(50540000, german), "48,2 MiB");
    // The values are new count and bytes, deleted count and bytes, then modified and moved counts;
    // 3250585 / 1048576 = 3.10, shown as 3.1 MiB.
    EXPECT_EQ(SummaryText({1931, 50540000, 118, 3250585, 26, 4}, english),
              "1,931 new (48.2 MiB), 118 deleted (3.1 MiB), 26 modified, 4 moved");
}

TEST(ReportTotals, NoChangesIsSaidInPlaceOfEmptyTabs) {
    ReportWorld world;
    // An empty result and no changes of any kind; SetSnapshots gives the two timestamps the label
    // names, and Show is needed before isVisible can be true.
    WriteResult(world.result(), {}, {});
    frmReport report(world.services());
    report.SetSnapshots(kOlder, kNewer, {}, {});
    ASSERT_TRUE(report.GetData('C'));
    report.Show();
    auto* none = report.findChild<QLabel*>(QStringLiteral("lblNoChanges"));
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(none->text(), QString("No changes between %1 and %2").arg(kOlder, kNewer));
    EXPECT_FALSE(report.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->isVisible());
}

// Drive D holds Docs/Report.txt; the report shows it as new, and GONE.TXT as deleted.
class ReportKeys : public testing::Test {
protected:
    void SetUp() override {
        world.dir.write("d/Docs/Report.txt", "x");
        Drive d;
        d.letter = 'D';
        d.ready = true;
        d.mountPoint = world.dir / "d";
        world.drives.drives().push_back(d);
        WriteResult(world.result('D'), {{"D:\\DOCS\\", "REPORT.TXT"}}, {{"D:\\OLD\\", "GONE.TXT"}});
        report = std::make_unique<frmReport>(world.services());
        // Added before GetData; the modified list still shows it after loading.
        AddSizeChange(*report, "D:\\DOCS\\REPORT.TXT", "1", "2");
        ASSERT_TRUE(report->GetData('D'));
        report->Show();
        // Records the object name of each menu that would be shown and chooses no action; an empty
        // list afterwards means no menu opened.
        report->setMenuTracker([this](QMenu& menu, const QPoint&) -> QAction* {
            shown << menu.objectName();
            return nullptr;
        });
    }
    // Making the index current and giving the view focus makes key events sent to the view act on
    // that row.
    QTreeView* Select(const char* name, const QModelIndex& index) {
        QTreeView* view = View(*report, name);
        view->setCurrentIndex(index);
        view->setFocus();
        return view;
    }
    // The on-disk path under the fake drive's mount point, as the shell and clipboard should
    // receive it.
    QString Real(const char* relative) const { return QString::fromStdString((world.dir / "d" / relative).string()); }

    ReportWorld world;
    std::unique_ptr<frmReport> report;
    QStringList shown;
};

TEST_F(ReportKeys, EnterAndDoubleClickOpenAFileButNotAFolder) {
    // Row 0 is the DOCS folder; Enter on a folder opens nothing.
    const QModelIndex folder = report->newFiles().index(0, 0);
    QTreeView* tree = Select("tvNewFiles", folder);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(world.shell.opened.isEmpty());

    // The folder's first child is REPORT.TXT, which opens by its path on disk.
    tree->setCurrentIndex(report->newFiles().index(0, 0, folder));
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_EQ(world.shell.opened.size(), 1);
    EXPECT_EQ(world.shell.opened[0], Real("Docs/Report.txt"));

    // The modified list is on the third tab, which must be shown to be clicked.
    report->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    QTreeView* list = Select("lvModifiedFiles", report->modifiedFiles().index(0, 0));
    const QPoint row = list->visualRect(report->modifiedFiles().index(0, 0)).center();
    // A double-click reaches a view as a press, a release, then the double-click itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    // The single click before the double-click opened nothing, so the count rises by one only.
    ASSERT_EQ(world.shell.opened.size(), 2);
    EXPECT_EQ(world.shell.opened[1], Real("Docs/Report.txt"));
    // Neither the keys nor the mouse opened a context menu.
    EXPECT_TRUE(shown.isEmpty());
}

// Enter once did nothing at all when no program took the file: it says why, as the menu's Open does.
TEST_F(ReportKeys, KeysReachWhatTheMouseReaches) {
    // Enter and the double-click each fail and each say so once, with the shell's own text and an
    // error icon; the single click says nothing, so two messages in all.
    world.shell.openFailure = "No program could open " + Real("Docs/Report.txt").toStdString();
    const QModelIndex folder = report->newFiles().index(0, 0);
    QTreeView* tree = Select("tvNewFiles", report->newFiles().index(0, 0, folder));
    QTest::keyClick(tree, Qt::Key_Return);
    const QPoint row = tree->visualRect(tree->currentIndex()).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row);
    ASSERT_EQ(world.messages.shown.size(), 2u);
    for (const MessageRequest& said : world.messages.shown) {
        EXPECT_EQ(said.text, QString::fromStdString(world.shell.openFailure));
        EXPECT_EQ(said.icon, MessageIcon::Error);
    }
}

TEST_F(ReportKeys, MenuKeyAndShiftF10ShowTheMenuOfTheCurrentItem) {
    QTreeView* tree = Select("tvNewFiles", report->newFiles().index(0, 0));
    // A keyboard-reason context menu event is what the menu key sends. With Shift+F10 it must show
    // the file menu of the current row twice, and the deleted tree shows its own missing-files
    // menu.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), tree->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(tree, &menuKey);
    QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
    QTreeView* deleted = Select("tvDeletedFiles", report->deletedFiles().index(0, 0));
    QTest::keyClick(deleted, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(shown, QStringList({"FileMenu", "FileMenu", "MissingMenu"}));
}

TEST_F(ReportKeys, CtrlCCopiesTheRealPathOrElseTheStoredOne) {
    // The new file exists on disk, so its real path is copied; the deleted folder row has none, so
    // its stored path is copied.
    const QModelIndex folder = report->newFiles().index(0, 0);
    QTreeView* tree = Select("tvNewFiles", report->newFiles().index(0, 0, folder));
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Real("Docs/Report.txt"));
    QTreeView* deleted = Select("tvDeletedFiles", report->deletedFiles().index(0, 0));
    QTest::keyClick(deleted, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "D:\\OLD\\");
}
