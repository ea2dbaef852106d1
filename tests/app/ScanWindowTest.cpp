#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "platform/testing/FakeFolderListing.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;

class ScanWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        // C: and E: are ready folders with files; D: is not ready.
        drives->drives() = {MakeDrive('C', kDriveFixed, true, "/"), MakeDrive('D', kDriveCdRom, false),
                            MakeDrive('E', kDriveRemovable, true, "stick")};
        for (const char* name : {"a.txt", "docs/b.txt", "docs/deep/c.txt", "more/d.txt", "more/e/f.txt"}) {
            dir.write(std::string("mnt-C/") + name, "text");
            dir.write(std::string("mnt-E/") + name, "text");
        }
        settings->WriteSetting("Settings", "FirstRun", "NO");
        Open();
    }

    void Check(int row) { listDrives()->topLevelItem(row)->setCheckState(0, Qt::Checked); }

    // Scans exactly the given rows, checked afresh, with no earlier message left over.
    void ScanRows(const std::vector<int>& rows) {
        for (int row = 0; row < listDrives()->topLevelItemCount(); ++row)
            listDrives()->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
        for (int row : rows) Check(row);
        messages->shown.clear();
        cmdScan()->click();
    }

    std::vector<std::string> FilesOf(char letter) {
        std::vector<std::string> names;
        // The drive's lock file stays; it is no SnapShot.
        for (const auto& e : std::filesystem::directory_iterator(DataFolder() / std::string(1, letter)))
            if (e.path().filename() != "drive.lock") names.push_back(e.path().extension().string());
        return names;
    }
};

TEST_F(ScanWindow, CheckedDrivesAreScannedAndTheLastOnesTabShowsTheNewSnapshot) {
    Check(0);
    Check(1);
    Check(2);
    // The walk lets the window process its events: the clock moves on meanwhile.
    QTimer::singleShot(0, window.get(), [this] { static_cast<FakeClock*>(ctx.clock.get())->set(75); });
    cmdScan()->click();

    EXPECT_FALSE(window->IsBusy());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text,
              QStringLiteral("Scan completed in 1 minute 15 seconds\nDrive C: 5 files, 5 folders\n"
                             "Drive E: 5 files, 5 folders\nDrive D: is not ready!"));
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(FilesOf('C'), std::vector<std::string>{".mdb"});
    EXPECT_EQ(FilesOf('E'), std::vector<std::string>{".mdb"});
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "D"));
    EXPECT_EQ(tabSnapShots()->tabText(tabSnapShots()->currentIndex()), QStringLiteral("E:"));
    EXPECT_EQ(listSnaps()->topLevelItemCount(), 1);
    // The new SnapShot is where the keys go next, not the tab strip.
    EXPECT_EQ(window->focusWidget(), listSnaps());
    EXPECT_TRUE(listSnaps()->topLevelItem(0)->isSelected());
    EXPECT_TRUE(lblStatus()->text().isEmpty());
}

TEST_F(ScanWindow, WithNothingCheckedOnlyTheSelectedDriveIsScanned) {
    listDrives()->setCurrentItem(listDrives()->topLevelItem(2));
    cmdScan()->click();
    EXPECT_TRUE(!std::filesystem::exists(DataFolder() / "C") || FilesOf('C').empty());
    EXPECT_EQ(FilesOf('E'), std::vector<std::string>{".mdb"});
}

TEST_F(ScanWindow, StopAnsweredYesDuringTheWalkLeavesNoFileAndNoMessage) {
    Check(0);
    Check(2);
    messages->answers = {MessageAnswer::Yes};
    // The Stop click arrives while the walk lets the window process its events.
    QTimer::singleShot(0, window.get(), [this] { cmdStop()->click(); });
    cmdScan()->click();

    EXPECT_FALSE(window->IsBusy());
    EXPECT_FALSE(window->StopFlag());
    ASSERT_EQ(messages->shown.size(), 1u);  // the Stop question only
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Question);
    EXPECT_TRUE(FilesOf('C').empty());
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "E"));
}

TEST_F(ScanWindow, ScanWhileBusyDoesNothing) {
    Check(0);
    window->SetBusy(QStringLiteral("Comparing... Please wait..."));
    window->RunDriveMenu(kDriveMenuScan);  // the drive menu stays usable while busy
    EXPECT_TRUE(window->IsBusy());
    EXPECT_TRUE(!std::filesystem::exists(DataFolder() / "C") || FilesOf('C').empty());
}

// The status line that reports a drive not ready is cleared by the idle state, so the closing
// message names each such drive, and says so plainly when no SnapShot was made at all.
TEST_F(ScanWindow, TheClosingMessageNamesEveryDriveThatWasNotReady) {
    struct Case {
        std::vector<int> checked;
        bool eNotReady;
        const char* text;
        MessageIcon icon;
    };
    const Case cases[] = {
        {{0}, false, "Scan completed in less than a second\nDrive C: 5 files, 5 folders", MessageIcon::Information},
        {{0, 1},
         false,
         "Scan completed in less than a second\nDrive C: 5 files, 5 folders\nDrive D: is not ready!",
         MessageIcon::Information},
        {{1}, false, "No SnapShot was made: drive D: is not ready!", MessageIcon::Warning},
        {{1, 2}, true, "No SnapShot was made: drives D: and E: are not ready!", MessageIcon::Warning},
    };
    for (const Case& c : cases) {
        drives->drives()[2].ready = !c.eNotReady;
        ScanRows(c.checked);
        ASSERT_EQ(messages->shown.size(), 1u) << c.text;
        EXPECT_EQ(messages->shown[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(messages->shown[0].icon, c.icon) << c.text;
        EXPECT_FALSE(window->IsBusy());
    }
}

// Folders a SnapShot lacks are named by their number in the closing message.
TEST_F(ScanWindow, TheClosingMessageCountsTheFoldersThatCouldNotBeRead) {
    struct Case {
        int unreadable;
        std::vector<int> checked;
        const char* text;
    };
    const Case cases[] = {
        {0, {0}, "Scan completed in less than a second\nDrive C: 1 file, 1 folder"},
        {1, {0}, "Scan completed in less than a second\nDrive C: 1 file, 1 folder; 1 folder could not be read"},
        {3,
         {0, 1},
         "Scan completed in less than a second\nDrive C: 1 file, 1 folder; 3 folders could not be read\n"
         "Drive D: is not ready!"},
    };
    for (const Case& c : cases) {
        auto listing = std::make_unique<FakeFolderListing>();
        listing->root.file("a.txt");
        for (int i = 0; i < c.unreadable; ++i)
            listing->root.folder("locked" + std::to_string(i)).unreadable = "Permission denied";
        ctx.listing = std::move(listing);
        ScanRows(c.checked);
        ASSERT_EQ(messages->shown.size(), 1u) << c.text;
        EXPECT_EQ(messages->shown[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(messages->shown[0].icon, MessageIcon::Information);
    }
}
