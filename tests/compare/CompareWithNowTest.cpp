// A SnapShot compared with a drive rooted at a temporary folder, read while it is compared: which
// side is older, a stop, and a drive unmounted during the walk. What it tells is checked against
// a SnapShot of the drive by the command-line tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "compare/CompareWithNow.h"
#include "compare/LiveFeed.h"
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

// Each folder reaches the merge with its files in the byte order of their names, every fact kept,
// and what the walk recorded while it was in hand already among the records; a folder of more
// files than are held is sorted on disk and comes the same way.
TEST(LiveFeed, HandsOverEachFolderSortedWhateverItsSize) {
    std::vector<std::string> names{"\xe9t\xe9", "zz", "Zz", "a"};
    for (int i = 0; i < 5000; ++i) names.push_back("f" + std::to_string((i * 7919) % 5000));
    const std::string sha(32, '\x01');
    for (const std::size_t spillRows : {std::size_t{100000}, std::size_t{100}}) {
        SCOPED_TRACE("rows held " + std::to_string(spillRows));
        LiveFeed feed(
            'D', {"now"}, 0, [] { return true; }, std::chrono::milliseconds(50), spillRows);
        std::thread walk([&] {
            feed.AddFolder("");
            FileFacts top;
            top.name = "top";
            feed.AddFile(top);
            feed.AddFolder("big");
            for (std::size_t i = 0; i < names.size(); ++i) {
                FileFacts file;
                file.name = names[i];
                file.size = static_cast<std::int64_t>(i);
                file.mtimeNs = -1;
                file.ino = ~std::uint64_t{0} - i;
                if (i % 3 == 0) file.target = names[i];
                if (i % 5 == 0) file.sha256 = sha;
                feed.AddFile(file);
            }
            feed.AddUnhashed("zz", "Permission denied");
            feed.AddUnread("big/locked", "Permission denied");
            feed.Finish(Status::Ok());
        });
        ASSERT_TRUE(feed.Next());
        EXPECT_EQ(feed.Rel(), "");
        EXPECT_EQ(feed.File().name, "top");
        ASSERT_TRUE(feed.Next());
        EXPECT_EQ(feed.Folder(), "D:\\BIG\\");
        EXPECT_EQ(feed.FileCount(), names.size());
        ASSERT_EQ(feed.Records().unread.size(), 1u);
        EXPECT_EQ(feed.Records().unread[0].put, "D:\\BIG\\LOCKED\\");
        ASSERT_EQ(feed.Records().unhashed.size(), 1u);
        EXPECT_EQ(feed.Records().unhashed[0].rel, "big");
        std::vector<std::string> got;
        for (bool more = !feed.FilesAtEnd(); more; more = !feed.FilesAtEnd()) {
            const FileFacts file = feed.File();
            const auto i = static_cast<std::size_t>(file.size);
            ASSERT_LT(i, names.size());
            EXPECT_EQ(file.name, names[i]);
            EXPECT_EQ(file.mtimeNs, -1);
            EXPECT_EQ(file.ino, ~std::uint64_t{0} - i);
            EXPECT_EQ(file.target.has_value(), i % 3 == 0);
            EXPECT_EQ(file.sha256 ? std::string(*file.sha256) : std::string(), i % 5 == 0 ? sha : std::string());
            got.emplace_back(file.name);
            ASSERT_TRUE(feed.NextFile());
        }
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(got, sorted);
        ASSERT_TRUE(feed.Next());
        EXPECT_TRUE(feed.AtEnd());
        EXPECT_TRUE(feed.CheckDigest());
        walk.join();
    }
}
