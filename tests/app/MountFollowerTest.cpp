// The drive rows and tabs follow mounts and unmounts while the window runs.
#include <sys/mount.h>
#include <unistd.h>

#include <QTabWidget>

#include "platform/linux/LinuxDriveInfo.h"
#include "platform/testing/qt/FakeMountNotifier.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;
using quorin::test::WaitFor;

namespace {

class MountFollowing : public MainWindowFixture {
protected:
    QStringList DriveRows() const {
        QStringList rows;
        for (int i = 0; i < listDrives()->topLevelItemCount(); ++i)
            rows << listDrives()->topLevelItem(i)->text(0).left(2) +
                        (listDrives()->topLevelItem(i)->checkState(0) == Qt::Checked ? "+" : "");
        return rows;
    }
    QStringList Tabs() const {
        QStringList tabs;
        for (int i = 0; i < tabSnapShots()->count(); ++i) tabs << tabSnapShots()->tabText(i);
        return tabs;
    }
};

}  // namespace

// Rows and tabs come and go with the drives; the ticks, the current row and the selected tab of the
// drives that remain stay; a change during a scan waits until the window is idle.
TEST_F(MountFollowing, RowsAndTabsFollowTheDrives) {
    UsualDrives();
    ctx.mountNotifier = std::make_unique<FakeMountNotifier>();
    auto& notifier = static_cast<FakeMountNotifier&>(*ctx.mountNotifier);
    AddSnapshot('E', "01/02/2026 10:00:00");
    Open();
    listDrives()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    window->SelectDriveTab('E');
    ASSERT_EQ(Rows(), QStringList{QStringLiteral("01/02/2026 10:00:00")});

    drives->drives() = {MakeDrive('C', kDriveFixed, true, "/"), MakeDrive('D', kDriveRamDisk, true, "/mnt/ram"),
                        MakeDrive('E', kDriveNetwork, true, "/mnt/share"), MakeDrive('F', kDriveCdRom, false)};
    notifier.Signal();
    EXPECT_EQ(DriveRows(), (QStringList{"C:", "D:", "E:+", "F:"}));
    EXPECT_EQ(Tabs(), (QStringList{"C:", "D:", "E:", "F:"}));
    EXPECT_EQ(tabSnapShots()->tabText(tabSnapShots()->currentIndex()), QStringLiteral("E:"));
    EXPECT_EQ(listDrives()->topLevelItem(1)->text(0), QStringLiteral("D: /mnt/ram"));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("01/02/2026 10:00:00")});

    // E: goes while a scan runs: nothing moves until the window is idle, then C: is selected.
    window->SetBusy(QStringLiteral("Scanning... Please wait..."));
    drives->drives().erase(drives->drives().begin() + 2);
    notifier.Signal();
    EXPECT_EQ(Tabs(), (QStringList{"C:", "D:", "E:", "F:"}));
    window->SetIdle();
    EXPECT_TRUE(WaitFor([&] { return Tabs() == QStringList({"C:", "D:", "F:"}); }));
    EXPECT_EQ(DriveRows(), (QStringList{"C:", "D:", "F:"}));
    EXPECT_EQ(tabSnapShots()->tabText(tabSnapShots()->currentIndex()), QStringLiteral("C:"));
    EXPECT_TRUE(Rows().isEmpty());
}

// The machine's own mount table: a tmpfs the test mounts shows up as a drive and goes when it is
// unmounted, with no restart. Mounting needs root.
TEST_F(MountFollowing, AMountAndAnUnmountAreSeenByTheRunningWindow) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    ctx.drives = std::make_unique<LinuxDriveInfo>(*ctx.settings, [](char) { return false; });
    ctx.mountNotifier = MakeMountNotifier();
    Open();
    const auto place = dir / "ram";
    std::filesystem::create_directories(place);
    const QString row = QStringLiteral(" ") + QString::fromStdString(place.string());
    // Other tests may mount and unmount at the same time, so only this mount's row and its tab are
    // looked at, never how many there are.
    const auto letter = [&] {
        for (int i = 0; i < listDrives()->topLevelItemCount(); ++i)
            if (listDrives()->topLevelItem(i)->text(0).endsWith(row))
                return listDrives()->topLevelItem(i)->text(0).left(2);
        return QString();
    };
    const auto hasTab = [&](const QString& caption) {
        for (int i = 0; i < tabSnapShots()->count(); ++i)
            if (tabSnapShots()->tabText(i) == caption) return true;
        return false;
    };
    ASSERT_TRUE(letter().isEmpty());

    if (::mount("tmpfs", place.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "can't mount";
    struct Unmount {
        std::filesystem::path p;
        bool done = false;
        ~Unmount() {
            if (!done) ::umount2(p.c_str(), MNT_DETACH);
        }
    } unmount{place};
    ASSERT_TRUE(WaitFor([&] { return !letter().isEmpty(); }, 30000));
    const QString caption = letter();
    EXPECT_TRUE(hasTab(caption));

    ASSERT_EQ(::umount(place.c_str()), 0);
    unmount.done = true;
    EXPECT_TRUE(WaitFor([&] { return letter().isEmpty(); }, 30000));
    EXPECT_TRUE(WaitFor([&] { return !hasTab(caption); }, 30000));
}
