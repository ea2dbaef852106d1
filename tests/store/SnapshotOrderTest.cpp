#include <gtest/gtest.h>

#include "store/SnapshotStore.h"
#include "store/SnapshotWriter.h"
#include "tests/TempDir.h"
#include "tests/compare/SnapshotFixture.h"
#include "tests/store/TestZone.h"

using namespace quorin;
using quorin::test::TempDir;

namespace {

// The night the clocks went back in Berlin: 02:45 summer time, then 02:15 and 02:45 winter time.
constexpr std::time_t kSummer0245 = 1729989900, kWinter0215 = 1729991700, kWinter0245 = 1729993500;

// A SnapShot of format version 1 taken at `moment`, named as a scan names it.
std::string takeSnapshot(const SnapshotStore& store, char letter, std::time_t moment) {
    auto stem = store.ReserveStem(letter, moment);
    if (!stem) throw std::runtime_error(stem.message());
    const auto tmp = store.DriveFolder(letter) / (*stem + ".tmp");
    auto writer = SnapshotWriter::Create(tmp, {'/', ':'});
    if (!writer || !(*writer)->Add("D:\\", "F", 1, moment, {}) ||
        !(*writer)->Finish(MadeRecord{moment, "Europe/Berlin", "1.0.0"}))
        throw std::runtime_error("can't write " + tmp.string());
    writer->reset();
    std::filesystem::rename(tmp, store.DriveFolder(letter) / (*stem + ".mdb"));
    return *stem;
}

std::vector<std::string> listed(const SnapshotStore& store, char letter) {
    std::vector<std::string> names;
    const auto list = store.List(letter);
    for (const SnapshotEntry& e : list.value()) names.push_back(e.displayName);
    return names;
}

}  // namespace

TEST(SnapshotOrder, TheHourTheClocksGoBackKeepsNamesApartAndOrderTrue) {
    test::TestZone berlin("Europe/Berlin");
    TempDir dir;
    SnapshotStore store(dir.path());
    ASSERT_TRUE(store.EnsureDriveFolder('D'));
    std::vector<std::string> stems;
    for (std::time_t moment : {kSummer0245, kWinter0215, kWinter0245})
        stems.push_back(takeSnapshot(store, 'D', moment));
    // The third reads 02:45:00 again: its name moves on rather than take the first one's.
    EXPECT_EQ(stems, (std::vector<std::string>{"27-10-2024 02#45#00", "27-10-2024 02#15#00", "27-10-2024 02#45#01"}));

    // SnapShots of the old format have only their names, read as local time.
    test::WriteSnapshot(store, 'D', "27/10/2024 01:30:00", {{"D:\\", "F"}});
    test::WriteSnapshot(store, 'D', "27/10/2024 04:00:00", {{"D:\\", "F"}});
    EXPECT_EQ(listed(store, 'D'),
              (std::vector<std::string>{"27/10/2024 01:30:00", "27/10/2024 02:45:00", "27/10/2024 02:15:00",
                                        "27/10/2024 02:45:01", "27/10/2024 04:00:00"}));
}

TEST(SnapshotOrder, SortsByMomentThenByName) {
    test::TestZone utc("UTC");
    std::vector<SnapshotEntry> rows = {
        {"05/03/2026 10:00:01", "b", 100},  // same moment as the next: the name settles it
        {"05/03/2026 10:00:00", "a", 100},
        {"05/03/2026 09:00:00", "old format", std::nullopt},  // 32400 s after 05/03/2026 00:00 UTC
        {"not a date", "x", std::nullopt},
        {"also not a date", "y", 50},  // a moment without a dated name still counts
    };
    SortSnapshots(rows);
    std::vector<std::string> comments;
    for (const SnapshotEntry& e : rows) comments.push_back(e.comment);
    EXPECT_EQ(comments, (std::vector<std::string>{"x", "y", "a", "b", "old format"}));
}
