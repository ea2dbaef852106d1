// Loads a Trace Report with a million modified files (by default) under the offscreen platform,
// the way a comparison fills it, and prints the time taken and the process's peak memory. With
// new files, the result database holds that many, spread evenly over that many folders, each
// with its size; writing them is not timed.
//   quorin-report-bench [rows] [new files] [new folders]
#include <QApplication>
#include <QTabWidget>
#include <QTreeView>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ProcessMemory.h"
#include "platform/DriveInfo.h"
#include "platform/qt/FileTypeIcons.h"
#include "platform/qt/SaveFilePicker.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/qt/RecordingShell.h"
#include "platform/testing/qt/ScriptedMessages.h"
#include "report/FolderTreeModel.h"
#include "report/ReportHost.h"
#include "report/frmReport.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotStore.h"

using quorin::bench::StatusKiB;

namespace {

// Wall-clock seconds elapsed since the given steady-clock point, which system clock changes cannot
// move.
double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    // The platform has to be chosen before QApplication is built, so offscreen is set first unless
    // the caller already picked one; then no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long rows = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const long newFiles = argc > 2 ? std::atol(argv[2]) : 0;
    // At least 1, because it divides below: with 10 new files over 3 folders, i % 3 puts files 0,
    // 3, 6 and 9 in FOLDER000000.
    const long newFolders = argc > 3 ? std::max(1L, std::atol(argv[3])) : 1;

    std::string pattern = (std::filesystem::temp_directory_path() / "quorin-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the folder it made.
    if (!::mkdtemp(pattern.data())) return 1;
    const std::filesystem::path dir = pattern;
    quorin::SnapshotStore store(dir / "Data");
    (void)store.EnsureDriveFolder('C');
    {
        // The writer's scope ends before the report reads the result file, so every row is written
        // first and this part stays outside the timing.
        auto writer = quorin::ResultWriter::Create(store.ResultPath('C'));
        if (!writer) return 1;
        (void)(*writer)->Add(quorin::ResultTable::New, "C:\\NEW\\", "README.TXT");
        // Sized for the formats below: six-digit folder numbers and seven-digit file numbers.
        char folder[96], name[32];
        for (long i = 0; i < newFiles; ++i) {
            std::snprintf(folder, sizeof folder, "C:\\USERS\\SOMEONE\\NEW\\FOLDER%06ld\\", i % newFolders);
            std::snprintf(name, sizeof name, "FILE%07ld.DAT", i);
            (void)(*writer)->Add(quorin::ResultTable::New, folder, name, 4096 + i);
        }
        (void)(*writer)->Finish();
    }

    quorin::SystemFileTypeIcons icons;
    quorin::RecordingShell shell;
    quorin::FakeDriveInfo drives;
    quorin::ScriptedMessages messages;
    quorin::QueuedSaveFilePicker savePicker;
    quorin::MemorySettingsStore settings;
    // The peak resident size before the report, so the printout can tell the setup's peak from the
    // peak the report adds.
    const long before = StatusKiB("VmHWM");
    const auto start = std::chrono::steady_clock::now();
    {
        // The last argument is a function that runs pending Qt events.
        quorin::ReportHost host({store, icons, shell, drives, messages, savePicker, settings, {}, {}, [] {
                                     QCoreApplication::processEvents();
                                 }});
        quorin::CompareReport& report = host.NewReport();
        report.SetChanges("Changes since 01/02/2024 10:00:00 to 03/02/2024 10:00:00");
        char path[128];
        for (long i = 0; i < rows; ++i) {
            // Rows arrive folder by folder, as the comparison finds them; it yields every 500.
            std::snprintf(path, sizeof path, "C:\\USERS\\SOMEONE\\DOCUMENTS\\PROJECTS\\FOLDER%05ld\\FILE%07ld.DAT",
                          i / 40, i);
            // Odd rows change the modified time and even rows the size; 40 rows share a folder, so
            // row 85 lies in FOLDER00002.
            const quorin::Change change = i % 2 ? quorin::Change{.path = path,
                                                                 .field = quorin::ChangeField::Modified,
                                                                 .oldValue = "01/02/2024 10:00:00",
                                                                 .newValue = "03/02/2024 11:30:15"}
                                                : quorin::Change{.path = path,
                                                                 .field = quorin::ChangeField::Size,
                                                                 .oldValue = "1234567",
                                                                 .newValue = "1234890"};
            report.AddModified({&change, 1});
            // Pending events run after rows 499, 999 and so on.
            if (i % 500 == 499) QCoreApplication::processEvents();
        }
        report.SetDrive("C:");
        // Reads drive C's result data; if that fails, the benchmark ends with exit code 1.
        if (!report.GetData('C')) return 1;
        report.Show();
        auto* window = host.current();
        // Selects the third tab and scrolls the modified list to its bottom, with events run after
        // each step, so the last rows are laid out before the clock stops.
        window->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
        auto* list = window->findChild<QTreeView*>(QStringLiteral("lvModifiedFiles"));
        QCoreApplication::processEvents();
        list->scrollToBottom();
        QCoreApplication::processEvents();
        // The time covers the report from its creation to the scroll, not the writing of new
        // files.
        const double loaded = seconds(start);
        std::printf(
            "rows: %ld\nnew folders shown: %d\nshown: %d\nload seconds: %.2f\nVmHWM before: %ld KiB\nVmHWM: %ld KiB "
            "(%.1f MiB)\nVmRSS: %ld "
            "KiB\n",
            rows, window->newFiles().rowCount(), list->model()->rowCount(), loaded, before, StatusKiB("VmHWM"),
            StatusKiB("VmHWM") / 1024.0, StatusKiB("VmRSS"));
    }
    std::error_code ignored;
    // With an error code, remove_all reports failure there instead of throwing, and the SnapShot
    // store under dir goes too.
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
