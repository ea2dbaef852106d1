// A SnapShot compared with a drive rooted at a temporary folder, read while it is compared: which
// side is older, a stop, and a drive unmounted during the walk. What it tells is checked against
// a SnapShot of the drive by the command-line tests.
#include <gtest/gtest.h>

#include "compare/CompareWithNow.h"
#include "platform/linux/LinuxFolderListing.h"
#include "platform/testing/FakeMountWatch.h"
#include "platform/testing/FakeOwnerNames.h"
#include "platform/testing/MemorySettingsStore.h"
#include "tests/TempDir.h"
#include "tests/compare/FakeCompareSinks.h"

using namespace quorin;
using namespace quorin::test;

namespace {

constexpr std::time_t kMoment = 1150000000;  // June 2006

struct Machine {
    TempDir dir;
    SnapshotStore store{dir / "Data"};
    FakeDriveInfo drives;
    MemorySettingsStore settings;
    FakeClock clock{kMoment};
    LinuxFolderListing listing;
    FakeMountWatch mounts;
    FakeOwnerNames owners;
    FakeReportHost reports{store};
    FakeProgress progress;
    bool stop = false;
    int yields = 0;
    std::function<void()> atYield = [] {};
    std::vector<std::string> shown;

    Machine() {
        Drive d;
        d.letter = 'D';
        d.ready = true;
        d.mountPoint = dir / "d";
        drives.drives().push_back(d);
        dir.write("d/keep.txt", "keep");
    }
    const Drive& drive() { return drives.drives().front(); }
    ScanSources sources() { return {drives, store, settings, clock, listing, &mounts}; }
    std::string Scan() {
        const ScanOutcome out = RunScan({"D:"}, sources(), {});
        EXPECT_EQ(out.end, ScanEnd::Completed) << out.message;
        return out.made.empty() ? std::string() : out.made.front();
    }
    CompareOutcome CompareNow(const std::string& snapshot, ScanCounters* counters = nullptr) {
        WorkContext work;
        work.stopFlag = &stop;
        work.yield = [this] {
            ++yields;
            atYield();
        };
        work.status = [this](std::string_view text) { shown.emplace_back(text); };
        CompareServices services{settings, store, reports, progress, work, owners};
        return CompareWithNow(drive(), {snapshot}, sources(), services, counters);
    }
    // SnapShots and unfinished ones; the comparison's result is no SnapShot.
    std::size_t FilesInDriveFolder() const {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(store.DriveFolder('D')))
            count += entry.path() != store.ResultPath('D') &&
                     (entry.path().extension() == ".mdb" || entry.path().extension() == ".tmp");
        return count;
    }
};

}  // namespace

// The drive is the older side when the SnapShot recorded a later moment (a clock set back since):
// its files the SnapShot lacks are deleted ones, and the report names the sides in that order.
TEST(CompareWithNow, TheSidesAreOrderedByTheirMoments) {
    for (const bool nowIsOlder : {false, true}) {
        SCOPED_TRACE(nowIsOlder ? "now is older" : "now is newer");
        Machine m;
        m.clock.set(kMoment + 3600);
        const std::string snapshot = m.Scan();
        m.dir.write("d/sub/fresh.txt", "fresh");
        m.clock.set(nowIsOlder ? kMoment : kMoment + 7200);
        ScanCounters counters;
        const CompareOutcome outcome = m.CompareNow(snapshot, &counters);
        ASSERT_EQ(outcome.kind, CompareOutcome::Completed) << outcome.message;
        FakeReport& report = m.reports.last();
        EXPECT_TRUE(report.shown);
        const std::string now = report.older == snapshot ? report.newer : report.older;
        EXPECT_EQ(report.older, nowIsOlder ? now : snapshot);
        EXPECT_EQ(report.changes, "Changes since " + report.older + " to " + report.newer);
        EXPECT_EQ(nowIsOlder ? report.deletedFiles : report.newFiles, std::set<std::string>{"D:\\SUB\\FRESH.TXT"});
        EXPECT_TRUE((nowIsOlder ? report.newFiles : report.deletedFiles).empty());
        EXPECT_EQ(counters.files, 2u);  // the walk's progress reached the caller
        EXPECT_EQ(m.FilesInDriveFolder(), 1u) << "the drive was read into a SnapShot";
    }
}

// A stop at the caller's yield ends the walk and the merge: nothing shown, nothing left behind.
// Folders enough that the merge yields while both still run.
TEST(CompareWithNow, AStopEndsTheWalkAndTheMerge) {
    Machine m;
    for (int i = 0; i < 400; ++i) m.dir.write("d/f" + std::to_string(1000 + i) + "/x.txt", "x");
    const std::string snapshot = m.Scan();
    m.atYield = [&m] { m.stop = m.yields >= 2; };
    const CompareOutcome outcome = m.CompareNow(snapshot);
    EXPECT_EQ(outcome.kind, CompareOutcome::Stopped) << outcome.message;
    EXPECT_EQ(m.reports.discards, 1);
    EXPECT_FALSE(m.reports.last().shown);
    EXPECT_FALSE(std::filesystem::exists(m.store.ResultPath('D')));
    EXPECT_EQ(m.FilesInDriveFolder(), 1u);
}

// As a scan fails: what was read of a drive that went away is no side of a comparison.
TEST(CompareWithNow, ADriveUnmountedDuringTheWalkFails) {
    Machine m;
    const std::string snapshot = m.Scan();
    m.atYield = [&m] {
        m.drives.drives().front().ready = false;
        m.mounts.Signal();
    };
    const CompareOutcome outcome = m.CompareNow(snapshot);
    EXPECT_EQ(outcome.kind, CompareOutcome::Failed);
    EXPECT_EQ(outcome.code, StatusCode::NotReady);
    EXPECT_EQ(outcome.message, "Drive D: was unmounted during the scan. Nothing was compared.");
    EXPECT_FALSE(m.reports.last().shown);
    EXPECT_FALSE(std::filesystem::exists(m.store.ResultPath('D')));
}
