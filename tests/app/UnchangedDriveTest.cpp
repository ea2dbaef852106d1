/*
 * Checks that a first-run drive whose default scan lists name folders it lacks compares as
 * unchanged. Two scans of the same files an hour apart are compared with RunCompare. The report
 * must show the no-changes notice, hide the tabs, list nothing as not compared and raise no
 * message.
 */
#include <QLabel>
#include <QTabWidget>
#include <QTreeView>

#include "config/SettingsKeys.h"
#include "report/ReportHost.h"
#include "report/frmReport.h"
#include "tests/ScopedEnv.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;
using quorin::test::ScopedEnv;

class UnchangedDrive : public MainWindowFixture {};

// The first start's lists name folders this drive lacks on both sides (LOST+FOUND, TMP, VAR\LOG, the
// user's cache ...): two SnapShots of it, unchanged, compare as "No changes", with no folder listed
// as not compared.
TEST_F(UnchangedDrive, ComparedWithItsPredecessorShowsNoChangesAndNothingNotCompared) {
    drives->drives() = {MakeDrive('C', kDriveFixed, true, "/")};
    for (const char* name : {"a.txt", "docs/b.txt", "home/anna/c.txt"}) dir.write(std::string("mnt-C/") + name, "text");
    // Puts the cache folder inside the drive's mount, so the first-run list can name it.
    const ScopedEnv cache("XDG_CACHE_HOME", (dir / "mnt-C/home/anna/.cache").string());
    settings->WriteSetting("Settings", "FirstRun", "YES");
    Open();
    ASSERT_EQ(settings->ReadSetting(kScanListSection, "file1", ""), "C:\\LOST+FOUND\\");

    listDrives()->setCurrentItem(listDrives()->topLevelItem(0));
    window->ScanCommand();
    // Moves the fake clock on an hour so the second scan gets its own SnapShot name.
    static_cast<FakeClock*>(ctx.clock.get())->set(3600);
    window->ScanCommand();
    ASSERT_EQ(listSnaps()->topLevelItemCount(), 2);
    messages->shown.clear();
    window->RunCompare(listSnaps()->topLevelItem(0)->text(0).toStdString(),
                       listSnaps()->topLevelItem(1)->text(0).toStdString(), 'C');

    frmReport* report = window->Reports().current();
    ASSERT_NE(report, nullptr);
    const auto* notice = report->findChild<QLabel*>(QStringLiteral("lblNoChanges"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("No changes between "))) << notice->text().toStdString();
    // The tabs of changes stay hidden when there are none.
    EXPECT_FALSE(report->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->isVisible());
    EXPECT_EQ(report->findChild<QTreeView*>(QStringLiteral("lvNotCompared"))->model()->rowCount(), 0);
    EXPECT_TRUE(messages->shown.empty());
    report->close();
}
