// Renders every window of the program on a made-up machine and saves a PNG of each, so anyone can
// see what a user sees. Usage: quorin-render <folder>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/AppContext.h"
#include "app/MainControls.h"
#include "app/frmAbout.h"
#include "app/frmCompare.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "app/frmStats.h"
#include "platform/linux/LinuxFolderListing.h"
#include "platform/qt/FolderPicker.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/PropertiesDialog.h"
#include "platform/qt/QtMessages.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/qt/RecordingShell.h"
#include "platform/testing/qt/ScriptedCommands.h"
#include "platform/testing/qt/ScriptedMessages.h"
#include "report/ReportHost.h"
#include "report/frmReport.h"
#include "resources/Pictures.h"
#include "resources/Resources.h"
#include "settings/frmExclude.h"
#include "settings/frmSettings.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotRecord.h"
#include "store/SnapshotWriter.h"

using namespace quorin;

namespace {

// A control of the main window, by the name its control table gives it.
template <class T>
T* control(frmMain& main, const MainControl& which) {
    // Looks the control up by object name among all of main's descendants and returns nullptr when
    // none of type T has that name. The callers here use the result directly, so each table name
    // must match an object name the window really sets.
    return main.findChild<T*>(QString::fromLatin1(which.name));
}

// Polishing first applies the style's fonts and palette, so the grab shows the widget as a user
// sees it. The grab is written as <name>.png into folder, and a "wrote" or "FAILED" line is
// printed. The result is and-ed into the ok flags that main turns into its exit code.
bool save(QWidget& widget, const QDir& folder, const QString& name) {
    widget.ensurePolished();
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    const bool ok = widget.grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

// A message box as the program shows it: the real box, caught while it waits for its answer.
bool saveMessage(const MessageRequest& request, const QDir& folder, const QString& name) {
    // Show waits in its own event loop until the box is answered, so the capture must be queued
    // before the call. The timer fires 100 ms later inside that loop, grabs the active modal
    // widget and closes it, which lets Show return. If no modal widget is up by then, ok stays
    // false.
    bool ok = false;
    QTimer::singleShot(100, qApp, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ok = save(*box, folder, name);
            box->close();
        }
    });
    QtMessages().Show(request);
    return ok;
}

// Every picture of the program on one sheet, at its size of use and enlarged.
bool saveSheet(const QDir& folder) {
    QStringList all;
    for (const char* picture : pictures::kAll) all << QString::fromLatin1(picture);
    // The row count rounds up. For example, 13 pictures in 6 columns give (13 + 5) / 6 = 3 rows, a
    // 900 by 450 pixel sheet.
    const int cell = 150, columns = 6;
    QImage sheet(columns * cell, int((all.size() + columns - 1) / columns) * cell, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < all.size(); ++i) {
        // Cell i sits at column i % 6 and row i / 6. For example, i = 7 lands at (150, 150), with
        // the 16-pixel icon at offset (8, 8), the 64-pixel one at (36, 8) and the label in a
        // 30-pixel band from y 80.
        const QPoint at((i % columns) * cell, (i / columns) * cell);
        const QIcon icon(all[i]);
        p.drawPixmap(at + QPoint(8, 8), icon.pixmap(16, 16));
        p.drawPixmap(at + QPoint(36, 8), icon.pixmap(64, 64));
        // section(-2) keeps the last two '/'-separated parts of the resource path, so "a/b/c.png"
        // is labelled "b/c.png".
        p.drawText(QRect(at + QPoint(0, 80), QSize(cell, 30)), Qt::AlignCenter, all[i].section(QLatin1Char('/'), -2));
    }
    // Painting must end before the image is saved, or the file could miss what the painter still
    // holds.
    p.end();
    const QString file = folder.filePath(QStringLiteral("pictures.png"));
    const bool ok = sheet.save(file);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

// A Trace Report of a made-up comparison, one picture per tab.
// A comparison that found nothing.
bool saveEmptyReport(frmMain& main, const SnapshotStore& store, const QDir& out) {
    {
        // The writer lives only in this block, so its file is closed before GetData reads it.
        // Finishing with no rows gives a result with nothing in any table.
        auto writer = ResultWriter::Create(store.ResultPath('C'));
        if (!writer || !(*writer)->Finish()) return false;
    }
    CompareReport& report = main.Reports().NewReport();
    report.SetChanges("Changes since 02/08/2006 09:05:42 to 03/08/2006 18:00:00");
    report.SetSnapshots("02/08/2006 09:05:42", "03/08/2006 18:00:00", {}, {});
    report.SetDrive("C:");
    // GetData loads the result file just written at ResultPath('C'); if it fails, no picture is
    // taken.
    if (!report.GetData('C')) return false;
    report.Show();
    frmReport* window = main.Reports().current();
    // Events are processed so the window lays itself out and paints before the grab.
    QApplication::processEvents();
    const bool ok = save(*window, out, QStringLiteral("report-empty"));
    window->close();
    return ok;
}

bool saveReport(frmMain& main, const SnapshotStore& store, const QDir& out) {
    {
        auto writer = ResultWriter::Create(store.ResultPath('C'));
        if (!writer) return false;
        // real defaults to an empty text, but every row below gives one.
        const struct {
            const char* put;
            const char* name;
            long long size;
            const char* real = "";  // as a SnapShot of format 2 gives it
        } added[] = {{"C:\\HOME\\ANNA\\DOCUMENTS\\", "BUDGET 2007.XLS", 48'640, "/home/anna/Documents/Budget 2007.xls"},
                     {"C:\\HOME\\ANNA\\DOCUMENTS\\", "LETTER.DOC", 26'112, "/home/anna/Documents/Letter.doc"},
                     {"C:\\HOME\\ANNA\\PICTURES\\", "HOLIDAY.JPG", 2'457'600, "/home/anna/Pictures/holiday.jpg"},
                     // A path longer than the tree is wide: shortened in its middle, Files and Size stay in view.
                     {"C:\\HOME\\ANNA\\PROJECTS\\2006\\CUSTOMER ACCOUNTS\\NORTHERN REGION\\QUARTERLY "
                      "REVIEWS\\DRAFTS AND WORKING COPIES\\",
                      "SUMMARY OF FINDINGS FOR THE THIRD QUARTER.DOC", 81'920,
                      "/home/anna/Projects/2006/Customer accounts/Northern region/Quarterly reviews/Drafts and working "
                      "copies/Summary of findings for the third quarter.doc"},
                     {"C:\\OPT\\EDITOR\\", "EDITOR", 50'540'000, "/opt/editor/editor"},
                     {"C:\\OPT\\EDITOR\\", "README", 1'200, "/opt/editor/README"},
                     {"C:\\OPT\\EDITOR\\", "SETUP.ICO", 4'286, "/opt/editor/setup.ico"},
                     // An empty folder made: a folder of its own, without files.
                     {"C:\\HOME\\ANNA\\MUSIC\\", "", 0, "/home/anna/Music/"}};
        // The outcome of each Add is dropped. Only Create, PairMoves, MarkExplained and Finish can
        // stop the render.
        for (const auto& row : added) (void)(*writer)->Add(ResultTable::New, row.put, row.name, row.size, row.real);
        (void)(*writer)->Add(ResultTable::Deleted, "C:\\TMP\\", "INSTALL.LOG", 3'250'585, "/tmp/install.log");
        (void)(*writer)->Add(ResultTable::Deleted, "C:\\HOME\\ANNA\\", "OLD NOTES.TXT", 512,
                             "/home/anna/Old notes.txt");
        // Files that went elsewhere, paired by their inodes.
        const struct {
            const char *oldPut, *oldName, *oldReal, *newPut, *newName, *newReal;
        } moved[] = {{"C:\\HOME\\ANNA\\", "DRAFT.DOC", "/home/anna/Draft.doc", "C:\\HOME\\ANNA\\DOCUMENTS\\",
                      "OFFER 2006.DOC", "/home/anna/Documents/Offer 2006.doc"},
                     {"C:\\HOME\\ANNA\\DOWNLOADS\\", "BEACH.JPG", "/home/anna/Downloads/beach.jpg",
                      "C:\\HOME\\ANNA\\PICTURES\\2006\\", "BEACH.JPG", "/home/anna/Pictures/2006/beach.jpg"}};
        // Pre-increment gives the two moves inodes 101 and 102. The Deleted row and the New row of
        // one move share one identity, distinct from the other move's.
        std::int64_t ino = 100;
        for (const auto& row : moved) {
            const ResultIdentity identity{
                .ino = ++ino, .size = 1'024, .mtimeNs = 1'154'000'000'000'000'000, .links = 1};
            (void)(*writer)->Add(ResultTable::Deleted, row.oldPut, row.oldName, 1'024, row.oldReal, &identity);
            (void)(*writer)->Add(ResultTable::New, row.newPut, row.newName, 1'024, row.newReal, &identity);
        }
        if (!(*writer)->PairMoves()) return false;
        // The package manager was asked: the editor came with its package.
        if (!(*writer)->MarkExplained()) return false;
        // Rows 5 to 7 are the fifth to seventh entries of added, the three files under
        // C:\OPT\EDITOR\, if New rows are numbered from one in the order they were added.
        for (std::int64_t num : {5, 6, 7})
            (void)(*writer)->SetExplanation(ResultRows::New, num, "editor", true, "by package install: editor 2.1-1");
        // Finish comes after pairing and explaining, so the file read by GetData already holds
        // both.
        if (!(*writer)->Finish()) return false;
    }
    CompareReport& report = main.Reports().NewReport();
    report.SetChanges("Changes since 23/07/2006 15:13:10 to 02/08/2006 09:05:42");
    report.SetSnapshots("23/07/2006 15:13:10", "02/08/2006 09:05:42", {}, {});
    report.SetDrive("C:");
    // Two changes of one file go in through one AddModified call, while the later single changes
    // are passed as one-element views {&change, 1}.
    const Change notes[] = {
        {.path = "C:\\HOME\\ANNA\\NOTES.TXT",
         .real = "/home/anna/notes.txt",
         .field = ChangeField::Size,
         .oldValue = "120",
         .newValue = "348",
         .explained = Explained::No},
        {.path = "C:\\HOME\\ANNA\\NOTES.TXT",
         .real = "/home/anna/notes.txt",
         .field = ChangeField::Modified,
         .oldValue = "20/07/2006 10:02:11",
         .newValue = "01/08/2006 16:40:05",
         .explained = Explained::No},
    };
    report.AddModified(notes);
    const Change system{.path = "C:\\ETC\\HOSTS",
                        .real = "/etc/hosts",
                        .field = ChangeField::Modified,
                        .oldValue = "01/01/2006 09:00:00",
                        .newValue = "28/07/2006 08:12:54",
                        .explained = Explained::No};
    report.AddModified({&system, 1});
    // Longer than the File column: shortened in its middle.
    const Change deep{.path = "C:\\HOME\\ANNA\\PROJECTS\\2006\\CUSTOMER ACCOUNTS\\NORTHERN REGION\\BUDGET.XLS",
                      .real = "/home/anna/Projects/2006/Customer accounts/Northern region/Budget.xls",
                      .field = ChangeField::Size,
                      .oldValue = "4096",
                      .newValue = "8192",
                      .explained = Explained::No};
    report.AddModified({&deep, 1});
    // Folders passed over: their own tab, shown only when there are any.
    report.AddNotCompared("C:\\ROOT\\", "could not be read in the SnapShot 02/08/2006 09:05:42: Permission denied");
    report.AddNotCompared("C:\\HOME\\ANNA\\.CACHE\\", "excluded from both scans");
    report.AddNotCompared("C:\\MEDIA\\OLD DISK\\",
                          "could not be read in the SnapShot 23/07/2006 15:13:10: Input/output error");
    if (!report.GetData('C')) return false;
    report.Show();
    frmReport* window = main.Reports().current();
    // Both children are found by object name; the tree's first top-level row is expanded so its
    // files show in the pictures.
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* tree = window->findChild<QTreeView*>(QStringLiteral("tvNewFiles"));
    tree->expand(tree->model()->index(0, 0));
    bool ok = true;
    const QString names[] = {QStringLiteral("report-new"), QStringLiteral("report-deleted"),
                             QStringLiteral("report-modified"), QStringLiteral("report-moved"),
                             QStringLiteral("report-not-compared")};
    // The loop count and the five names follow the tab order. Each tab is made current and events
    // are processed, so that page is painted before it is grabbed.
    for (int tab = 0; tab < 5; ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        ok &= save(*window, out, names[tab]);
    }
    // Only what no package explains: the editor's files leave the new files.
    tabs->setCurrentIndex(0);
    // Checking the box filters the new files, and the tree is expanded again before the grab.
    // Unchecking it afterwards puts the window back for the menu pictures.
    window->unexplainedOnly()->setChecked(true);
    tree->expand(tree->model()->index(0, 0));
    QApplication::processEvents();
    ok &= save(*window, out, QStringLiteral("report-unexplained"));
    window->unexplainedOnly()->setChecked(false);
    // The two popup menus of the views, as a right-click shows them.
    for (QMenu* menu : {window->FileMenu(), window->MissingMenu(), window->NotComparedMenu()}) {
        // The point is mapped from window coordinates to screen coordinates. Each menu's picture
        // is named from its lower-cased object name.
        menu->popup(window->mapToGlobal(QPoint(120, 140)));
        QApplication::processEvents();
        ok &= save(*menu, out, QStringLiteral("report-") + menu->objectName().toLower());
        menu->hide();
    }
    window->close();
    // The empty report runs last, because it writes a new file over the same result path of C.
    return ok && saveEmptyReport(main, store, out);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Fusion is set explicitly, so the pictures do not depend on the desktop's own style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Exit code 2 means a usage error, 1 means a setup step or any picture failed, and 0 means
    // every picture was written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorin-render <folder>\n");
        return 2;
    }
    InitResources();
    // mkpath(".") creates the output folder, with any missing parents.
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));

    // A made-up machine in a temporary folder: three drives and two SnapShots of C:.
    QTemporaryDir temp;
    // Every fake drive and data folder lives under this temporary folder, which QTemporaryDir
    // removes when main returns. Only the folders for C and E are made; D's folder is never
    // created.
    const std::filesystem::path root = temp.path().toStdString();
    for (const char* d : {"c", "e"}) std::filesystem::create_directories(root / "drives" / d);
    // The user's cache on drive C:, as the default lists show it on a real machine.
    const std::filesystem::path cache = root / "drives" / "c" / "home" / "anna" / ".cache";
    std::filesystem::create_directories(cache);
    // The variable is set before the context and its settings are built, so anything reading it
    // during the run finds the folder under drive c.
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.string()));
    auto ctx = std::make_unique<AppContext>();
    ctx->appFolder = root / "app";
    ctx->settings = std::make_unique<MemorySettingsStore>();
    ctx->drives = std::make_unique<FakeDriveInfo>(
        std::vector<Drive>{{'C', kDriveFixed, true, "/", root / "drives" / "c"},
                           {'D', kDriveCdRom, false, "", root / "drives" / "d"},
                           {'E', kDriveNetwork, true, "/mnt/share", root / "drives" / "e"}});
    // The clock starts at 0 and is set to 83 only during the first scan further down.
    ctx->clock = std::make_unique<FakeClock>(0);
    ctx->listing = std::make_unique<LinuxFolderListing>();
    ctx->messages = std::make_unique<ScriptedMessages>();
    ctx->help = std::make_unique<HelpWindow>();
    ctx->shell = std::make_unique<RecordingShell>();
    ctx->fileIcons = std::make_unique<SystemFileTypeIcons>();
    ctx->folderPicker = std::make_unique<QueuedFolderPicker>();
    ctx->savePicker = std::make_unique<QueuedSaveFilePicker>();
    // The daily timer as a machine that installed it but never turned it on answers.
    auto commands = std::make_unique<ScriptedCommands>();
    // Four queued outcomes, each exit code 1 with "disabled", are the answers the scripted
    // commands give in turn.
    for (int i = 0; i < 4; ++i) commands->answers.push_back(CommandOutcome{1, "disabled\n"});
    ctx->commands = std::move(commands);
    // PrepareDataFolder must succeed before ctx->snapshots is used below.
    if (!ctx->PrepareDataFolder()) return 1;
    std::filesystem::create_directories(ctx->snapshots->DriveFolder('C'));
    {
        // The first one as a scan writes it, for the figures of Stats.
        const auto mdb = ctx->snapshots->SnapshotPath('C', "23/07/2006 15:13:10");
        // The SnapShot is written as a .tmp file and renamed to .mdb only after Finish and reset
        // have closed the writer, so a half-written file never carries the .mdb name.
        auto tmp = mdb;
        tmp.replace_extension(".tmp");
        std::ofstream{tmp};
        auto writer = SnapshotWriter::Create(tmp, {'/', ':'});
        if (!writer) return 1;
        (void)(*writer)->AddFolder("C:\\", "");
        (void)(*writer)->Add("C:\\", "NOTES.TXT", 120, 1153660000, {});
        (void)(*writer)->Add("C:\\", "SETUP.LOG", 3'250'585, 1153660000, {});
        (void)(*writer)->AddUnread("C:\\ROOT\\", "Permission denied");
        for (const char* put : {"C:\\TMP\\", "C:\\VAR\\LOG\\"}) (void)(*writer)->AddExcluded(put);
        if (!(*writer)->Finish(MadeRecord{1153660390, "UTC", "1.0.0"})) return 1;
        writer->reset();
        std::filesystem::rename(tmp, mdb);
    }
    // An empty .mdb file is enough for List to show this second SnapShot.
    std::ofstream(ctx->snapshots->SnapshotPath('C', "02/08/2006 09:05:42"));
    (void)ctx->snapshots->WriteComment('C', "23/07/2006 15:13:10", "Before installing the office suite");

    bool ok = true;
    frmSplash splash;
    splash.show();
    QApplication::processEvents();
    ok &= save(splash, out, QStringLiteral("splash"));
    splash.close();

    frmMain main(*ctx);
    // An empty end action is given, so whatever the window calls at program end does nothing in
    // this tool.
    main.setProgramEnd([] {});
    if (!main.Load()) return 1;
    main.show();
    QApplication::processEvents();
    ok &= save(main, out, QStringLiteral("main"));

    main.SetBusy(kScanningText);
    // The work context's status call puts a path on the status line, as a running scan would.
    main.MakeWorkContext().status("C:\\HOME\\USER\\DOCUMENTS\\");
    QApplication::processEvents();
    ok &= save(main, out, QStringLiteral("main-busy"));
    // A comparison starts from the idle window, whose status line is clear: the bars take its place.
    main.SetIdle();
    main.SetBusy(kComparingText);
    // The bars are shown by hand with set values, then hidden again before SetIdle, so later
    // pictures do not show them.
    auto* pbarFiles = control<QProgressBar>(main, kPbarFiles);
    auto* pbarTotal = control<QProgressBar>(main, kPbarTotal);
    pbarFiles->setValue(40);
    pbarTotal->setValue(70);
    pbarFiles->show();
    pbarTotal->show();
    QApplication::processEvents();
    ok &= save(main, out, QStringLiteral("main-comparing"));
    pbarFiles->hide();
    pbarTotal->hide();
    main.SetIdle();

    frmStats stats(*ctx->snapshots, *ctx->messages, &main);
    stats.Show('C', SnapshotEntry{"23/07/2006 15:13:10", "Before installing the office suite"});
    stats.show();
    QApplication::processEvents();
    ok &= save(stats, out, QStringLiteral("stats"));
    stats.close();

    // The question of Delete All, answered No: it names what it would delete.
    {
        // The cast holds because ctx->messages was made a ScriptedMessages above. Answering No
        // leaves the SnapShots in place, while shown keeps the request so saveMessage can show it
        // again as a real box.
        auto* asked = static_cast<ScriptedMessages*>(ctx->messages.get());
        asked->answers = {MessageAnswer::No};
        main.DeleteAllCommand();
        if (!asked->shown.empty()) ok &= saveMessage(asked->shown.back(), out, QStringLiteral("message-delete-all"));
    }

    frmAbout about(*ctx->shell, &main);
    about.show();
    QApplication::processEvents();
    ok &= save(about, out, QStringLiteral("about"));
    about.close();

    main.ShowHint(QString::fromLatin1(kCmdScan.hint));
    control<QTreeWidget>(main, kListDrives)->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Row 1 of the SnapShot list is selected, together with the first drive checked, for the hint
    // picture.
    control<QTreeWidget>(main, kListSnaps)->topLevelItem(1)->setSelected(true);
    QApplication::processEvents();
    ok &= save(main, out, QStringLiteral("main-hint"));

    PropertiesDialog props(DrivePropertyRows(ctx->drives->Drives()[0]), ReadDriveSpace(ctx->drives->Drives()[0]));
    // props is a local object, so it must not delete itself when closed.
    props.setAttribute(Qt::WA_DeleteOnClose, false);
    props.show();
    QApplication::processEvents();
    ok &= save(props, out, QStringLiteral("properties-drive"));
    props.close();

    const std::vector<SnapshotEntry> snapshotsOfC = ctx->snapshots->List('C').value();
    // The first dialog receives the pair PreselectedPair picks from the two SnapShots; the second
    // gets an empty ComparePair, so pressing its OK button shows the missing-choice state.
    frmCompare compare(snapshotsOfC, PreselectedPair(int(snapshotsOfC.size()), {}), &main);
    compare.show();
    QApplication::processEvents();
    ok &= save(compare, out, QStringLiteral("compare"));
    compare.close();
    // Compare pressed with no choice made: the dialog stays and says what is missing.
    frmCompare unchosen(snapshotsOfC, ComparePair{}, &main);
    unchosen.show();
    unchosen.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QApplication::processEvents();
    ok &= save(unchosen, out, QStringLiteral("compare-missing"));
    unchosen.close();

    // The first-run defaults of the load have written both lists.
    (void)ctx->settings->WriteSetting("Scheduled", "drive1", "C");
    frmSettings settings(SettingsServicesOf(*ctx), &main);
    settings.findChild<QCheckBox*>(QStringLiteral("chkSize"))->setChecked(false);
    settings.show();
    QApplication::processEvents();
    ok &= save(settings, out, QStringLiteral("settings"));
    settings.close();
    for (const ExcludeSetup* setup : {&kExcludeS, &kExcludeT, &kFingerprint}) {
        // Each exclude dialog is parented to the settings dialog and saved under the object name
        // of its setup.
        frmExclude exclude(*setup, SettingsServicesOf(*ctx), &settings);
        exclude.AddLocation(QStringLiteral("C:\\HOME\\ANNA\\DOWNLOADS\\"));
        exclude.show();
        QApplication::processEvents();
        ok &= save(exclude, out, setup->objectName);
        exclude.close();
    }

    ok &= saveReport(main, *ctx->snapshots, out);

    // The boxes that end a scan with drives not ready, and the refusal of a typed folder; last,
    // as the scan adds a SnapShot.
    auto* messages = static_cast<ScriptedMessages*>(ctx->messages.get());
    auto* drives = control<QTreeWidget>(main, kListDrives);
    // Real files are put on drive c so the first scan finds something to record.
    for (const char* file : {"notes.txt", "documents/letter.doc", "documents/budget.xls", "pictures/holiday.jpg"}) {
        std::filesystem::create_directories((root / "drives" / "c" / "home" / "anna" / file).parent_path());
        std::ofstream(root / "drives" / "c" / "home" / "anna" / file) << "text";
    }
    drives->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // A zero-delay timer runs at the first event turn inside the scan, so the clock reads 83 from
    // then on.
    QTimer::singleShot(0, qApp, [&ctx] { static_cast<FakeClock*>(ctx->clock.get())->set(83); });
    main.ScanCommand();
    // Each scan's closing box was recorded by the scripted messages, and its last entry is shown
    // again and grabbed. The drive checks change between the three scans: first item 0, then items
    // 0 and 1, then item 1 alone.
    ok &= saveMessage(messages->shown.back(), out, QStringLiteral("message-scan-completed"));
    drives->topLevelItem(1)->setCheckState(0, Qt::Checked);
    main.ScanCommand();
    ok &= saveMessage(messages->shown.back(), out, QStringLiteral("message-scan-partly"));
    drives->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    main.ScanCommand();
    ok &= saveMessage(messages->shown.back(), out, QStringLiteral("message-scan-none"));
    {
        frmExclude exclude(kExcludeT, SettingsServicesOf(*ctx), &main);
        // The queued input answers the folder prompt that CustomCommand shows, and it is turned
        // down with a message.
        messages->inputs = {QStringLiteral("home/anna/tmp")};
        exclude.CustomCommand();
        ok &= saveMessage(messages->shown.back(), out, QStringLiteral("message-custom-folder-refused"));
    }

    HelpWindow help;
    help.ShowTopic(kHelpSettingsTopic, nullptr);
    // The help window is shown normally and resized, so its picture has a fixed 800 by 600 size.
    help.window()->showNormal();
    help.window()->resize(800, 600);
    QApplication::processEvents();
    ok &= save(*help.window(), out, QStringLiteral("help"));
    help.End();

    // The picture sheet comes last, and ok decides between exit codes 0 and 1.
    ok &= saveSheet(out);
    return ok ? 0 : 1;
}
