// Runs the main window's own Scan command or RunCompare on a real tree, under the offscreen
// platform, and prints what the benchmark script compares with quorin-cli. DATA is the folder
// that holds Data, as quorin-cli's --data takes it, so both work on the same SnapShots.
//   quorin-window-bench scan DATA LETTER=DIR
//   quorin-window-bench compare DATA LETTER FIRST SECOND
#include <QApplication>
#include <QStyleFactory>
#include <QTreeWidget>

#include <stdlib.h>
#include <sys/resource.h>

#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "app/MainControls.h"
#include "app/frmMain.h"
#include "bench/ProcessMemory.h"
#include "config/SettingsKeys.h"
#include "platform/FolderDriveInfo.h"
#include "platform/linux/LinuxFolderListing.h"
#include "platform/linux/LinuxOwnerNames.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/qt/RecordingHelp.h"
#include "platform/testing/qt/RecordingShell.h"
#include "platform/testing/qt/ScriptedMessages.h"
#include "report/FolderTreeModel.h"
#include "report/ModifiedListModel.h"
#include "report/ReportHost.h"
#include "report/frmReport.h"
#include "resources/Resources.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotReader.h"

using quorin::bench::StatusKiB;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// User and system time of every thread of the process: on a busy machine it varies less than
// the wall time.
double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int usage() {
    std::fprintf(stderr,
                 "usage: quorin-window-bench scan DATA LETTER=DIR\n"
                 "       quorin-window-bench compare DATA LETTER FIRST SECOND\n");
    return 2;
}

// A machine whose drives are folders, settings in memory past their first run, and doubles for
// the message boxes (every notice answered OK), help and the shell. The rest is the real thing.
struct BenchMachine {
    BenchMachine(const std::filesystem::path& data, std::unique_ptr<quorin::FolderDriveInfo> drives) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorin-window-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) scratch = pattern;
        ctx.appFolder = scratch;
        ctx.dataFolder = data / "Data";
        auto settings = std::make_unique<quorin::MemorySettingsStore>();
        settings->WriteSetting(quorin::kSettingsSection, quorin::kFirstRunKey, quorin::kFirstRunDone);
        ctx.settings = std::move(settings);
        ctx.drives = std::move(drives);
        ctx.clock = std::make_unique<quorin::SystemClock>();
        ctx.listing = std::make_unique<quorin::LinuxFolderListing>();
        ctx.ownerNames = [] { return std::make_unique<quorin::LinuxOwnerNames>(); };
        ctx.messages = std::make_unique<quorin::ScriptedMessages>();
        ctx.help = std::make_unique<quorin::RecordingHelp>();
        ctx.shell = std::make_unique<quorin::RecordingShell>();
        ctx.fileIcons = std::make_unique<quorin::SystemFileTypeIcons>();
        ctx.folderPicker = std::make_unique<quorin::QueuedFolderPicker>();
        ctx.savePicker = std::make_unique<quorin::QueuedSaveFilePicker>();
    }
    ~BenchMachine() {
        window.reset();
        std::error_code ignored;
        if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
    }

    quorin::frmMain* Open() {
        window = std::make_unique<quorin::frmMain>(ctx);
        window->setProgramEnd([] {});
        if (!window->Load()) return nullptr;
        window->show();
        QCoreApplication::processEvents();
        return window.get();
    }

    const quorin::ScriptedMessages& messages() const { return static_cast<quorin::ScriptedMessages&>(*ctx.messages); }

    std::filesystem::path scratch;
    quorin::AppContext ctx;
    std::unique_ptr<quorin::frmMain> window;
};

// The rows of a SnapShot, counted through the reader the comparison uses.
long long snapshotRows(const std::filesystem::path& file) {
    auto reader = quorin::SnapshotReader::Open(file, file.filename().string());
    if (!reader) return -1;
    auto files = (*reader)->FileCount();
    return files ? static_cast<long long>(*files) : -1;
}

// The files of one table of a result database; the report itself reads only one per folder.
long long resultFiles(quorin::ResultReader& reader, quorin::ResultTable table) {
    long long files = 0;
    const quorin::Status listed = reader.ForEachFolder(table, [&](std::string_view folder) {
        auto names = reader.Files(table, folder);
        if (names) files += static_cast<long long>(names->size());
        return bool(names);
    });
    return listed ? files : -1;
}

int runScan(const std::filesystem::path& data, const std::string& driveSpec) {
    const auto eq = driveSpec.find('=');
    if (eq != 1 || driveSpec.size() < 3) return usage();
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(driveSpec[0])));
    auto drives = std::make_unique<quorin::FolderDriveInfo>();
    drives->Add(letter, std::filesystem::absolute(driveSpec.substr(2)));
    BenchMachine machine(data, std::move(drives));
    quorin::frmMain* window = machine.Open();
    if (!window) return 1;

    // The drive's row is the selected one and none is checked, as a user scans one drive.
    const QString path = QString(QLatin1Char(letter)) + QLatin1Char(':');
    auto* listDrives = window->findChild<QTreeWidget*>(QString::fromLatin1(quorin::kListDrives.name));
    for (int i = 0; i < listDrives->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = listDrives->topLevelItem(i);
        if (row->text(0).startsWith(path)) listDrives->setCurrentItem(row);
    }
    const long before = StatusKiB("VmHWM");
    const double cpuStart = cpuSeconds();
    const auto start = Clock::now();
    window->ScanCommand();
    const double seconds = secondsSince(start);
    const double cpu = cpuSeconds() - cpuStart;

    const auto& shown = machine.messages().shown;
    if (shown.empty() || !shown.back().text.startsWith(QStringLiteral("Scan completed"))) {
        std::fprintf(stderr, "the scan did not complete%s%s\n", shown.empty() ? "" : ": ",
                     shown.empty() ? "" : shown.back().text.toUtf8().constData());
        return 1;
    }
    const auto listed = machine.ctx.snapshots->List(letter);
    if (!listed || listed->empty()) return 1;
    const std::vector<quorin::SnapshotEntry>& entries = listed.value();
    const long long rows = snapshotRows(machine.ctx.snapshots->SnapshotPath(letter, entries.back().displayName));
    std::printf(
        "snapshot: %s\nfiles: %lld\nscan seconds: %.3f\ncpu seconds: %.3f\nfiles per second: %.0f\n"
        "VmHWM before: %ld KiB\nVmHWM: %ld KiB (%.1f MiB)\n",
        entries.back().displayName.c_str(), rows, seconds, cpu, seconds > 0 ? double(rows) / seconds : 0.0, before,
        StatusKiB("VmHWM"), StatusKiB("VmHWM") / 1024.0);
    return 0;
}

int runCompare(const std::filesystem::path& data, const std::string& letterText, const std::string& first,
               const std::string& second) {
    if (letterText.empty() || letterText.size() > 2) return usage();
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letterText[0])));
    auto drives = std::make_unique<quorin::FolderDriveInfo>();
    drives->Add(letter, data);  // only its letter matters to a comparison
    BenchMachine machine(data, std::move(drives));
    quorin::frmMain* window = machine.Open();
    if (!window) return 1;

    const long before = StatusKiB("VmHWM");
    const double cpuStart = cpuSeconds();
    const auto start = Clock::now();
    window->RunCompare(first, second, letter);
    const double returned = secondsSince(start);
    // What the comparison queued for the report (its last rows, the first paint) runs now.
    QCoreApplication::processEvents();
    const double shownSeconds = secondsSince(start);
    const double cpu = cpuSeconds() - cpuStart;

    quorin::frmReport* report = window->Reports().current();
    if (!report || !report->isVisible()) {
        const auto& shown = machine.messages().shown;
        std::fprintf(stderr, "no report was shown%s%s\n", shown.empty() ? "" : ": ",
                     shown.empty() ? "" : shown.back().text.toUtf8().constData());
        return 1;
    }
    const long peak = StatusKiB("VmHWM");
    const int newFolders = report->newFiles().rowCount();
    const int deletedFolders = report->deletedFiles().rowCount();
    const int modified = report->modifiedFiles().rowCount();
    long long added = -1, deleted = -1;
    if (auto reader = quorin::ResultReader::Open(machine.ctx.snapshots->ResultPath(letter))) {
        added = resultFiles(**reader, quorin::ResultTable::New);
        deleted = resultFiles(**reader, quorin::ResultTable::Deleted);
    }
    std::printf(
        "report: %lld new, %lld deleted, %d modified\n"
        "folders in the trees: %d new, %d deleted\n"
        "compare seconds (RunCompare returned): %.3f\n"
        "report shown seconds: %.3f\ncpu seconds: %.3f\n"
        "VmHWM before: %ld KiB\nVmHWM: %ld KiB (%.1f MiB)\n",
        added, deleted, modified, newFolders, deletedFolders, returned, shownSeconds, cpu, before, peak, peak / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program starts: the C library's locale gives the stored time separators.
    std::setlocale(LC_ALL, "");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvela Quorin"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    quorin::InitResources();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("scan"))
        return runScan(args[2].toStdString(), args[3].toStdString());
    if (args.size() == 6 && args[1] == QLatin1String("compare"))
        return runCompare(args[2].toStdString(), args[3].toStdString(), args[4].toStdString(), args[5].toStdString());
    return usage();
}
