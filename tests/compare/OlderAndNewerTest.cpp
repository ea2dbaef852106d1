#include <gtest/gtest.h>

#include "store/SnapshotWriter.h"
#include "tests/compare/CompareHarness.h"
#include "tests/store/TestZone.h"

using namespace quorin;
using namespace quorin::test;

namespace {

void writeWithMoment(const std::filesystem::path& file, std::int64_t utc) {
    auto writer = SnapshotWriter::Create(file, {'/', ':'});
    ASSERT_TRUE(writer) << writer.message();
    ASSERT_TRUE((*writer)->Finish(MadeRecord{utc, "Europe/Berlin", "1.0.0"}));
}

// The older and the newer as the comparison of `first` and `second` ordered them.
std::pair<std::string, std::string> compared(CompareHarness& h, const std::string& first, const std::string& second) {
    const CompareOutcome outcome = h.Run(first, second);
    EXPECT_EQ(outcome.kind, CompareOutcome::Completed) << outcome.message;
    EXPECT_EQ(h.report().changes, "Changes since " + h.report().older + " to " + h.report().newer);
    return {h.report().older, h.report().newer};
}

}  // namespace

// The night the clocks went back: 02:45 summer time came an hour before 02:15 winter time. Their
// recorded moments say so; names alone (the old format) can only say 02:15 came first.
TEST(OlderAndNewer, DecidesByTheRecordedMomentsWhenBothHaveThem) {
    test::TestZone berlin("Europe/Berlin");
    CompareHarness h;
    ASSERT_TRUE(h.store.EnsureDriveFolder('C'));
    const std::string early = "27/10/2024 02:45:00", late = "27/10/2024 02:15:00";
    writeWithMoment(h.store.SnapshotPath('C', early), 1729989900);
    writeWithMoment(h.store.SnapshotPath('C', late), 1729991700);
    for (const auto& [first, second] : {std::pair{early, late}, std::pair{late, early}})
        EXPECT_EQ(compared(h, first, second), std::pair(early, late));

    h.Write(early, {});
    h.Write(late, {});
    EXPECT_EQ(compared(h, early, late), std::pair(late, early));
    // Equal moments keep the order chosen.
    EXPECT_EQ(compared(h, late, late), std::pair(late, late));
}
