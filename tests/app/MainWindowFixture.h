/*
 * Gives each test an frmMain built from an AppContext that owns every service through unique_ptrs,
 * while the fixture keeps typed raw pointers to them so tests can script answers and read recorded
 * calls. Tests set up drives and SnapShots first, then call Open, which builds the window, turns
 * the program's end into a counter, loads it and shows it. Helpers find the window's controls by
 * the names in the control table.
 */
#pragma once
// A main window on a made-up machine: drives rooted at temporary folders, settings in memory, and
// doubles for message boxes, help and the shell. The program's end is counted, not carried out.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/AppContext.h"
#include "app/MainControls.h"
#include "app/frmMain.h"
#include "platform/linux/LinuxFolderListing.h"
#include "platform/testing/FakeOwnerNames.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/qt/RecordingHelp.h"
#include "platform/testing/qt/RecordingShell.h"
#include "platform/testing/qt/ScriptedCommands.h"
#include "platform/testing/qt/ScriptedMessages.h"
#include "tests/TempDir.h"

namespace quorin::test {

// Waits, processing events, until `done` holds; never sleeps blindly.
template <class F>
bool WaitFor(F done, int timeoutMs = 5000) {
    // qWaitFor processes events between checks and returns false on timeout, so callers must check
    // its result.
    return QTest::qWaitFor(done, timeoutMs);
}

class MainWindowFixture : public ::testing::Test {
protected:
    // Each service is made, moved into ctx and then reached through a raw pointer, which stays
    // valid as long as ctx owns the object, that is, for the fixture's life.
    MainWindowFixture() {
        ctx.appFolder = dir.path();
        ctx.settings = std::make_unique<MemorySettingsStore>();
        // The static_cast holds only because the object was just made as that type.
        settings = static_cast<MemorySettingsStore*>(ctx.settings.get());
        ctx.drives = std::make_unique<FakeDriveInfo>();
        drives = static_cast<FakeDriveInfo*>(ctx.drives.get());
        ctx.clock = std::make_unique<FakeClock>(0);
        ctx.listing = std::make_unique<LinuxFolderListing>();
        // ownerNames is a factory, so each call gets a new FakeOwnerNames.
        ctx.ownerNames = [] { return std::make_unique<FakeOwnerNames>(); };
        ctx.fileIcons = std::make_unique<SystemFileTypeIcons>();
        ctx.messages = std::make_unique<ScriptedMessages>();
        messages = static_cast<ScriptedMessages*>(ctx.messages.get());
        ctx.help = std::make_unique<RecordingHelp>();
        help = static_cast<RecordingHelp*>(ctx.help.get());
        ctx.shell = std::make_unique<RecordingShell>();
        shell = static_cast<RecordingShell*>(ctx.shell.get());
        ctx.folderPicker = std::make_unique<QueuedFolderPicker>();
        ctx.savePicker = std::make_unique<QueuedSaveFilePicker>();
        ctx.commands = std::make_unique<ScriptedCommands>();
        picker = static_cast<QueuedFolderPicker*>(ctx.folderPicker.get());
    }

    // Each drive gets its own folder, e.g. dir/mnt-C for C; a drive that is not ready has its
    // volume text left empty.
    Drive MakeDrive(char letter, int type, bool ready, std::string volume = {}) {
        const auto mount = dir / (std::string("mnt-") + letter);
        std::filesystem::create_directories(mount);
        return Drive{letter, type, ready, ready ? volume : std::string(), mount, true};
    }

    // The usual machine: C: fixed ("/"), D: CD-ROM not ready, E: network ("/mnt/share").
    void UsualDrives() {
        drives->drives() = {MakeDrive('C', kDriveFixed, true, "/"), MakeDrive('D', kDriveCdRom, false),
                            MakeDrive('E', kDriveNetwork, true, "/mnt/share")};
    }

    frmMain& Open() {
        window = std::make_unique<frmMain>(ctx);
        // Set before Load, so any end the window asks for from loading on is counted, not carried
        // out.
        window->setProgramEnd([this] { ++ended; });
        EXPECT_TRUE(window->Load());
        window->show();
        return *window;
    }

    std::filesystem::path DataFolder() const { return dir / "Data"; }

    // A SnapShot file (its content does not matter to the list) and, when given, its comment.
    void AddSnapshot(char letter, const std::string& displayName, const std::string& comment = {}) {
        // DriveFolder must exist before the SnapShot file can be written at SnapshotPath.
        SnapshotStore store(DataFolder());
        std::filesystem::create_directories(store.DriveFolder(letter));
        // The temporary ofstream writes and closes at the end of this statement, so the file is
        // complete before the window lists it.
        std::ofstream(store.SnapshotPath(letter, displayName)) << "snapshot";
        if (!comment.empty()) {
            // ASSERT in a void helper returns from the helper only; the calling test goes on
            // unless it checks HasFatalFailure.
            ASSERT_TRUE(store.WriteComment(letter, displayName, comment).ok());
        }
    }

    // Column 0 holds the SnapShot names and column 1 their comments, as the tests read them.
    QStringList Rows(int column = 0) const {
        QStringList texts;
        for (int i = 0; i < listSnaps()->topLevelItemCount(); ++i) texts << listSnaps()->topLevelItem(i)->text(column);
        return texts;
    }

    // The window's controls, found by the names of its control table.
    template <class T>
    T* Control(const MainControl& control) const {
        // Returns null when no child of that type has the name.
        return window->findChild<T*>(QString::fromLatin1(control.name));
    }
    QPushButton* cmdSettings() const { return Control<QPushButton>(kCmdSettings); }
    QPushButton* cmdCompare() const { return Control<QPushButton>(kCmdCompare); }
    QPushButton* cmdViewStats() const { return Control<QPushButton>(kCmdViewStats); }
    QPushButton* cmdDelete() const { return Control<QPushButton>(kCmdDelete); }
    QPushButton* cmdDeleteAll() const { return Control<QPushButton>(kCmdDeleteAll); }
    QPushButton* cdmAbout() const { return Control<QPushButton>(kCdmAbout); }
    QPushButton* cmdHelp() const { return Control<QPushButton>(kCmdHelp); }
    QPushButton* cmdMinimize() const { return Control<QPushButton>(kCmdMinimize); }
    QPushButton* cmdExit() const { return Control<QPushButton>(kCmdExit); }
    QLabel* lblCmd() const { return Control<QLabel>(kLblCmd); }
    QLabel* lblWebLink() const { return Control<QLabel>(kLblWebLink); }
    QPushButton* cmdScan() const { return Control<QPushButton>(kCmdScan); }
    QPushButton* cmdProps() const { return Control<QPushButton>(kCmdProps); }
    QTreeWidget* listDrives() const { return Control<QTreeWidget>(kListDrives); }
    QTabWidget* tabSnapShots() const { return Control<QTabWidget>(kTabSnapShots); }
    QTreeWidget* listSnaps() const { return Control<QTreeWidget>(kListSnaps); }
    QLabel* lblProgress() const { return Control<QLabel>(kLblProgress); }
    QLabel* lblStatus() const { return Control<QLabel>(kLblStatus); }
    QProgressBar* pbarFiles() const { return Control<QProgressBar>(kPbarFiles); }
    QProgressBar* pbarTotal() const { return Control<QProgressBar>(kPbarTotal); }
    QPushButton* cmdStop() const { return Control<QPushButton>(kCmdStop); }
    QLabel* imgPBOK() const { return Control<QLabel>(kImgPBOK); }
    QLabel* imgPBWorking() const { return Control<QLabel>(kImgPBWorking); }

    // dir is declared first, so it is built before ctx and destroyed after window, which is
    // declared last and so destroyed first.
    TempDir dir;
    AppContext ctx;
    MemorySettingsStore* settings = nullptr;
    FakeDriveInfo* drives = nullptr;
    ScriptedMessages* messages = nullptr;
    RecordingHelp* help = nullptr;
    RecordingShell* shell = nullptr;
    QueuedFolderPicker* picker = nullptr;
    // Counts program ends the window asks for; tests expect 1 after an exit.
    int ended = 0;
    std::unique_ptr<frmMain> window;
};

}  // namespace quorin::test
