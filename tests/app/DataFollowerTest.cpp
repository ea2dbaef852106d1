// The SnapShot list follows the Data folder while the window runs: SnapShots made or deleted by
// another program show without a restart.
#include <QSignalSpy>

#include "app/DataFollower.h"
#include "platform/testing/qt/FakeFolderNotifier.h"
#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;
using quorin::test::WaitFor;

namespace {

class DataFollowing : public MainWindowFixture {
protected:
    void SetUp() override {
        UsualDrives();
        ctx.dataNotifier = std::make_unique<FakeFolderNotifier>();
        notifier = static_cast<FakeFolderNotifier*>(ctx.dataNotifier.get());
    }
    QStringList Selected() const {
        QStringList names;
        for (QTreeWidgetItem* row : listSnaps()->selectedItems()) names << row->text(0);
        return names;
    }

    FakeFolderNotifier* notifier = nullptr;
};

}  // namespace

// A burst of changes (a scan writes a temporary file, then renames it) is one refresh; the rows the
// user selected and the current row stay with their SnapShots; a SnapShot deleted elsewhere goes.
TEST_F(DataFollowing, ABurstIsOneRefreshThatKeepsTheSelection) {
    AddSnapshot('C', "01/02/2026 10:00:00");
    AddSnapshot('C', "02/02/2026 10:00:00", "kept");
    Open();
    ASSERT_EQ(notifier->roots, std::vector<std::filesystem::path>{DataFolder()});
    listSnaps()->setCurrentItem(listSnaps()->topLevelItem(1));
    ASSERT_EQ(Selected(), QStringList{"02/02/2026 10:00:00"});

    QSignalSpy listed(listSnaps()->model(), &QAbstractItemModel::rowsInserted);
    AddSnapshot('C', "03/02/2026 10:00:00");
    for (int i = 0; i < 3; ++i) notifier->Signal();
    EXPECT_EQ(Rows().size(), 2);  // not before the folder is quiet
    ASSERT_TRUE(WaitFor([&] { return Rows().size() == 3; }));
    QTest::qWait(2 * DataFollower::kQuietMs);
    EXPECT_EQ(listed.count(), 1);
    EXPECT_EQ(Rows(), QStringList({"01/02/2026 10:00:00", "02/02/2026 10:00:00", "03/02/2026 10:00:00"}));
    EXPECT_EQ(Rows(1), QStringList({"", "kept", ""}));
    EXPECT_EQ(Selected(), QStringList{"02/02/2026 10:00:00"});
    EXPECT_EQ(listSnaps()->currentItem()->text(0), QStringLiteral("02/02/2026 10:00:00"));

    std::filesystem::remove(SnapshotStore(DataFolder()).SnapshotPath('C', "02/02/2026 10:00:00"));
    notifier->Signal();
    ASSERT_TRUE(WaitFor([&] { return Rows().size() == 2; }));
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(Rows(), QStringList({"01/02/2026 10:00:00", "03/02/2026 10:00:00"}));
}

// While a scan or a comparison runs the list stays as it is; it is read again once idle.
TEST_F(DataFollowing, WaitsWhileTheWindowIsBusy) {
    AddSnapshot('C', "01/02/2026 10:00:00");
    Open();
    window->SetBusy(QStringLiteral("Scanning... Please wait..."));
    AddSnapshot('C', "02/02/2026 10:00:00");
    notifier->Signal();
    QTest::qWait(2 * DataFollower::kQuietMs);
    EXPECT_EQ(Rows().size(), 1);
    window->SetIdle();
    EXPECT_TRUE(WaitFor([&] { return Rows().size() == 2; }));
}
