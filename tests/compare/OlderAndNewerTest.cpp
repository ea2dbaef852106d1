#include <gtest/gtest.h>

#include "compare/CompareSnapshots.h"
#include "store/SnapshotWriter.h"
#include "tests/TempDir.h"
#include "tests/compare/SnapshotFixture.h"
#include "tests/store/TestZone.h"

using namespace quorin;
using quorin::test::TempDir;

namespace {

void writeWithMoment(const std::filesystem::path& file, std::int64_t utc) {
    auto writer = SnapshotWriter::Create(file, {'/', ':'});
    ASSERT_TRUE(writer) << writer.message();
    ASSERT_TRUE((*writer)->Finish(MadeRecord{utc, "Europe/Berlin", "1.0.0"}));
}

}  // namespace

// The night the clocks went back: 02:45 summer time came an hour before 02:15 winter time. Their
// recorded moments say so; names alone (the old format) can only say 02:15 came first.
TEST(OlderAndNewer, DecidesByTheRecordedMomentsWhenBothHaveThem) {
    test::TestZone berlin("Europe/Berlin");
    TempDir dir;
    SnapshotStore store(dir.path());
    ASSERT_TRUE(store.EnsureDriveFolder('D'));
    const std::string early = "27/10/2024 02:45:00", late = "27/10/2024 02:15:00";
    writeWithMoment(store.SnapshotPath('D', early), 1729989900);
    writeWithMoment(store.SnapshotPath('D', late), 1729991700);
    for (const auto& [first, second] : {std::pair{early, late}, std::pair{late, early}})
        EXPECT_EQ(OlderAndNewer(store, 'D', first, second), std::pair(early, late));

    test::WriteSnapshot(store, 'D', early, {});
    test::WriteSnapshot(store, 'D', late, {});
    EXPECT_EQ(OlderAndNewer(store, 'D', early, late), std::pair(late, early));
    // Equal moments keep the order chosen.
    EXPECT_EQ(OlderAndNewer(store, 'D', late, late), std::pair(late, late));
}
