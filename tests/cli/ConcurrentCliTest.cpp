// Two quorin-cli runs on one drive at once, and a run while a window holds the drive: every run
// either does its whole job or says the drive is busy, never a wrong or lost result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RunCli.h"
#include "store/DriveLock.h"
#include "store/SnapshotReader.h"

using namespace quorin;
using namespace quorin::test;

namespace {

constexpr int kBusyExit = 4;
const std::string kBusy = "Drive D: is busy in another Quorin window or command";

struct Folder {
    TempDir dir;
    SnapshotStore store{dir / "home" / "Data"};
    std::vector<std::string> With(std::vector<std::string> args) const {
        std::vector<std::string> all{"--data", (dir / "home").string(), "--drive", "D=" + (dir / "d").string()};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
    // Starts the runs together, then waits for all of them.
    std::vector<CliRun> Together(const std::vector<std::string>& args, int runs) const {
        std::vector<std::unique_ptr<Cli>> clis;
        std::vector<pid_t> pids;
        for (int i = 0; i < runs; ++i) {
            clis.push_back(std::make_unique<Cli>(dir / "config"));
            pids.push_back(clis.back()->Start(With(args)));
        }
        std::vector<CliRun> results;
        for (int i = 0; i < runs; ++i) results.push_back(clis[i]->Wait(pids[i]));
        return results;
    }
    // In the drive's folder and in the results folder (the runs' cache folder).
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& folder : {store.DriveFolder('D'), dir / "config" / "cache" / "Korvela Quorin" / "D"}) {
            std::error_code ec;
            for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
                if (it->path().extension() == ".tmp") names.push_back(it->path().filename().string());
        }
        return names;
    }
};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

TEST(ConcurrentCli, ScansTogetherEachLeaveTheirOwnCompleteSnapshotOrAreTurnedAway) {
    Folder f;
    for (int i = 0; i < 40; ++i) f.dir.write("d/dir" + std::to_string(i % 4) + "/file" + std::to_string(i), "x");
    const std::vector<CliRun> runs = f.Together({"scan", "D"}, 3);
    std::vector<std::string> made;
    for (const CliRun& r : runs) {
        if (r.exitCode == kBusyExit) {
            EXPECT_NE(r.err.find(kBusy), std::string::npos) << r.err;
            continue;
        }
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string name = FirstLine(r.out);
        auto reader = SnapshotReader::Open(f.store.SnapshotPath('D', name), name);
        ASSERT_TRUE(reader) << reader.message();
        EXPECT_EQ((*reader)->FileCount().value(), 40) << name;
        made.push_back(name);
    }
    ASSERT_FALSE(made.empty());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(std::adjacent_find(made.begin(), made.end()), made.end()) << "two runs named one SnapShot";
    EXPECT_TRUE(f.Leftovers().empty());
}

// Comparisons only read the SnapShots: they run side by side, each with a result file of its own.
TEST(ConcurrentCli, ComparisonsTogetherEachPrintTheChanges) {
    Folder f;
    Cli cli(f.dir / "config");
    f.dir.write("d/old/gone.txt", "x");
    f.dir.write("d/keep.txt", "k");
    const CliRun first = cli.Run(f.With({"scan", "D"}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::filesystem::remove_all(f.dir / "d" / "old");
    f.dir.write("d/new/fresh.txt", "n");
    const CliRun second = cli.Run(f.With({"scan", "D"}));
    ASSERT_EQ(second.exitCode, 0) << second.err;

    const std::vector<CliRun> runs = f.Together({"compare", "D", FirstLine(first.out), FirstLine(second.out)}, 3);
    for (const CliRun& r : runs) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "+ D:\\NEW\\FRESH.TXT\n- D:\\OLD\\GONE.TXT\n");
    }
    EXPECT_TRUE(f.Leftovers().empty());
}

// The window holds the lock while it scans or deletes; the command line waits, then refuses
// without touching the folder.
TEST(ConcurrentCli, ADriveHeldByAWindowIsBusy) {
    Folder f;
    Cli cli(f.dir / "config");
    f.dir.write("d/a.txt", "a");
    const CliRun made = cli.Run(f.With({"scan", "D"}));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string name = FirstLine(made.out);

    auto held = LockDrive(f.store, 'D');
    ASSERT_TRUE(held) << held.message();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"scan", "D"}, std::vector<std::string>{"compare", "D", name, name}}) {
        const CliRun r = cli.Run(f.With(args));
        EXPECT_EQ(r.exitCode, kBusyExit) << args[0] << "\n" << r.err;
        EXPECT_NE(r.err.find(kBusy), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << args[0];
    }
    EXPECT_EQ(f.store.List('D')->size(), 1u);
}

// Files of killed runs go with the next scan of the drive.
TEST(ConcurrentCli, TheNextScanClearsWhatAKilledRunLeft) {
    Folder f;
    f.dir.write("d/a.txt", "a");
    f.dir.write("home/Data/D/01-01-2006 10#00#00.tmp", "half a SnapShot");
    f.dir.write("home/Data/D/tempcomp.tmp", "a result no report shows");
    f.dir.write("home/Data/D/tempcomp-00000000000000aa.tmp", "a private result");
    const CliRun r = Cli(f.dir / "config").Run(f.With({"scan", "D"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(f.Leftovers().empty());
    EXPECT_EQ(f.store.List('D')->size(), 1u);
}
