// comment, delete and prune as a user runs them, on SnapShots of a drive rooted at a folder.
#include <gtest/gtest.h>

#include "RunCli.h"
#include "store/DriveLock.h"
#include "store/SnapshotStore.h"

using namespace quorin;
using namespace quorin::test;

namespace {

// Members are initialised in declaration order, so dir must come first: cli and store are built
// from paths under it. The store is opened on the same Data folder that the CLI is pointed at in
// Run, so tests can check the CLI's effects without going through the CLI.
struct Drive {
    TempDir dir;
    Cli cli{dir / "config"};
    SnapshotStore store{dir / "home" / "Data"};
    // Holds the display names in the order the scans ran. Several tests compare this directly with
    // Names(), so they rely on the store listing oldest first.
    std::vector<std::string> made;

    // Each scan adds one SnapShot, and the first line of its standard output is taken as that
    // SnapShot's display name.
    explicit Drive(int scans) {
        dir.write("d/a.txt", "a");
        for (int i = 0; i < scans; ++i) {
            const auto r = Run({"scan", "D"});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            made.push_back(r.out.substr(0, r.out.find('\n')));
        }
    }
    // Puts the data folder and the mapping of D to the d folder before the caller's arguments, so
    // every command works on this fixture's drive.
    CliRun Run(std::vector<std::string> args) {
        std::vector<std::string> all{"--data", (dir / "home").string(), "--drive", "D=" + (dir / "d").string()};
        all.insert(all.end(), args.begin(), args.end());
        return cli.Run(all);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        const auto list = store.List('D');
        for (const SnapshotEntry& e : list.value()) names.push_back(e.displayName);
        return names;
    }
};

}  // namespace

TEST(SnapshotCommandsCli, CommentIsWhatListShows) {
    Drive d(2);
    // With two SnapShots, "previous" is the older one, made[0]. Each line of list is the name, a
    // tab and the comment, so the uncommented newer one ends in a bare tab.
    ASSERT_EQ(d.Run({"comment", "D", "previous", "before the update"}).exitCode, 0);
    EXPECT_EQ(d.Run({"list", "D"}).out, d.made[0] + "\tbefore the update\n" + d.made[1] + "\t\n");
    EXPECT_EQ(d.store.ReadComment('D', d.made[0]), "before the update");

    // "1" counts from the oldest, so it is made[0] again. An empty comment removes the comment
    // file rather than leaving an empty one.
    ASSERT_EQ(d.Run({"comment", "D", "1", ""}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(d.store.CommentPath('D', d.made[0])));

    // Only two SnapShots exist, so position 3 fails with exit code 2.
    const auto missing = d.Run({"comment", "D", "3", "x"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Drive D: has no SnapShot 3"), std::string::npos) << missing.err;
    // A comment of more than one line is refused, and nothing is stored for the newest SnapShot.
    EXPECT_EQ(d.Run({"comment", "D", "latest", "two\nlines"}).exitCode, 2);
    EXPECT_EQ(d.store.ReadComment('D', d.made[1]), "");
}

TEST(SnapshotCommandsCli, DeleteRemovesTheSnapshotAndItsComment) {
    Drive d(3);
    ASSERT_TRUE(d.store.WriteComment('D', d.made[2], "newest"));
    // A wrong name among several deletes none of them.
    const auto wrong = d.Run({"delete", "D", "1", "nonsense"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(d.Names(), d.made);

    // Worked case: -1 and latest both resolve to made[2] and 1 resolves to made[0]. Each is
    // deleted and printed once, in the order first named, which leaves only made[1].
    const auto r = d.Run({"delete", "D", "-1", "1", "latest"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, d.made[2] + "\n" + d.made[0] + "\n");
    EXPECT_EQ(d.Names(), std::vector<std::string>{d.made[1]});
    EXPECT_FALSE(std::filesystem::exists(d.store.CommentPath('D', d.made[2])));
}

TEST(SnapshotCommandsCli, DeleteAndPruneRefuseWhileTheDriveIsBusy) {
    Drive d(2);
    // held keeps the drive lock until the end of the test, so both commands below meet a busy
    // drive and exit with 4.
    auto held = LockDrive(d.store, 'D');
    ASSERT_TRUE(held);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"delete", "D", "1"}, {"prune", "D", "--keep", "1"}}) {
        const auto r = d.Run(args);
        EXPECT_EQ(r.exitCode, 4) << args[0];
        EXPECT_NE(r.err.find("Drive D: is busy"), std::string::npos) << r.err;
    }
    EXPECT_EQ(d.Names(), d.made);
}

TEST(SnapshotCommandsCli, PruneKeepsTheNewest) {
    Drive d(4);
    for (const char* keep : {"0", "-1"}) {
        const auto refused = d.Run({"prune", "D", "--keep", keep});
        EXPECT_EQ(refused.exitCode, 2) << keep;
        EXPECT_NE(refused.err.find("N is at least 1"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(d.Names(), d.made);
    // Without --keep, prune is refused with exit code 2.
    EXPECT_EQ(d.Run({"prune", "D"}).exitCode, 2);
    // Keeping 2 of 4 deletes the two oldest and prints them oldest first.
    const auto r = d.Run({"prune", "D", "--keep", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, d.made[0] + "\n" + d.made[1] + "\n");
    EXPECT_EQ(d.Names(), (std::vector<std::string>{d.made[2], d.made[3]}));
    // Only two SnapShots are left, so keeping 5 deletes nothing and prints nothing.
    EXPECT_EQ(d.Run({"prune", "D", "--keep", "5"}).out, "");

    // The scheduled drives are D and E; E has never been scanned and is passed by.
    d.dir.write("config/Korvela Quorin/settings.ini", "[Scheduled]\ndrive1=D\ndrive2=E\n");
    // --scheduled takes its drives from the settings file. D goes down to its newest SnapShot,
    // made[3].
    const auto scheduled = d.Run({"prune", "--scheduled", "--keep", "1"});
    EXPECT_EQ(scheduled.exitCode, 0) << scheduled.err;
    EXPECT_EQ(d.Names(), std::vector<std::string>{d.made[3]});
}

// A comment marks a baseline: prune passes over it, and over it alone, unless told otherwise, and
// prints exactly what it deleted.
TEST(SnapshotCommandsCli, PruneKeepsCommentedSnapshots) {
    Drive d(5);
    ASSERT_TRUE(d.store.WriteComment('D', d.made[0], "baseline"));
    ASSERT_TRUE(d.store.WriteComment('D', d.made[2], "before the update"));
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> deleted, left;
        const char* err;
    };
    // The cases run in order on the same drive, each starting from what the one before left. With
    // keep 1, made[1] and made[3] go and the two commented ones stay. Run again, nothing is left
    // to delete, but the note is still printed. With --include-commented and keep 2 of made[0],
    // made[2] and made[4], only made[0] goes; keep 1 then removes made[2].
    const Case cases[] = {
        {{"prune", "D", "--keep", "1"},
         {d.made[1], d.made[3]},
         {d.made[0], d.made[2], d.made[4]},
         "D: kept 2 older SnapShots with a comment"},
        {{"prune", "--scheduled", "--keep", "1"}, {}, {d.made[0], d.made[2], d.made[4]}, "D: kept 2 older SnapShots"},
        {{"prune", "D", "--keep", "2", "--include-commented"}, {d.made[0]}, {d.made[2], d.made[4]}, ""},
        {{"prune", "D", "--keep", "1", "--include-commented"}, {d.made[2]}, {d.made[4]}, ""},
    };
    d.dir.write("config/Korvela Quorin/settings.ini", "[Scheduled]\ndrive1=D\n");
    for (const Case& c : cases) {
        const auto r = d.Run(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::string printed;
        for (const std::string& name : c.deleted) printed += name + "\n";
        EXPECT_EQ(r.out, printed) << c.args.back();
        // An empty err is found at position 0 of any text, so those cases check nothing on
        // standard error.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(d.Names(), c.left) << c.args.back();
    }
    // Pruning a commented SnapShot also removes its comment file.
    EXPECT_FALSE(std::filesystem::exists(d.store.CommentPath('D', d.made[2])));
}

// A number too large to be any position says so, before whatever else the line lacks, and changes
// nothing.
TEST(SnapshotCommandsCli, ANumberOutOfRangeIsToldAsSuch) {
    Drive d(2);
    // Twenty digits: more than the 19 of the largest signed 64-bit value, so no position can hold
    // it.
    const std::string huge = "99999999999999999999";
    const struct {
        std::vector<std::string> args;
        std::string number;
    } cases[] = {
        {{"compare", "D", huge}, huge},
        {{"compare", "D", "1", huge}, huge},
        {{"comment", "D", huge, "x"}, huge},
        {{"delete", "D", "1", "-" + huge}, "-" + huge},
    };
    for (const auto& c : cases) {
        const auto r = d.Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.err.find("the SnapShot number " + c.number + " is out of range"), std::string::npos) << r.err;
        // The range error must come before any complaint about a missing argument.
        EXPECT_EQ(r.err.find("required"), std::string::npos) << r.err;
    }
    EXPECT_EQ(d.Names(), d.made);
}
