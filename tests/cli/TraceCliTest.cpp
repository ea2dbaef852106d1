// quorin-cli trace: SnapShots around a command on drives rooted at folders.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "RunCli.h"
#include "store/SnapshotStore.h"

using namespace quorin;
using namespace quorin::test;

namespace {

struct Traced {
    TempDir dir;
    Cli cli{dir / "config"};
    CliRun Run(std::vector<std::string> args) {
        std::vector<std::string> all{"--data",  (dir / "home").string(),    "--drive", "D=" + (dir / "d").string(),
                                     "--drive", "E=" + (dir / "e").string()};
        all.insert(all.end(), args.begin(), args.end());
        return cli.Run(all);
    }
    std::string in(const char* folder) const { return (dir / folder).string(); }
};

}  // namespace

TEST(TraceCli, ShowsWhatTheCommandChangedAndKeepsTheSnapshots) {
    Traced t;
    t.dir.write("d/g", "gone soon");
    t.dir.write("e/x", "x");
    const std::string script = "cd '" + t.in("d") + "' && touch f && rm g";
    const auto r = t.Run({"trace", "-d", "D", "--", "sh", "-c", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "+ D:\\F\n- D:\\G\n");
    EXPECT_EQ(SnapshotStore(t.dir / "home" / "Data").List('D')->size(), 2u);

    // Two drives: a header line for each, each with its own changes.
    const auto two = t.Run({"trace", "-d", "D", "-d", "E", "--", "rm", t.in("e") + "/x"});
    ASSERT_EQ(two.exitCode, 0) << two.err;
    EXPECT_EQ(two.out, "Drive D:\nDrive E:\n- E:\\X\n");
}

TEST(TraceCli, ExitStatusIsTheCommandsOrTheToolsOwn) {
    Traced t;
    t.dir.write("d/a", "a");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const Case cases[] = {
        {{"trace", "-d", "D", "--", "sh", "-c", "exit 3"}, 3},
        {{"trace", "-d", "D", "--", "sh", "-c", "kill -TERM $$"}, 128 + 15},
        {{"trace", "-d", "D", "--", "quorin-no-such-command"}, 127},
        {{"trace", "-d", "Q", "--", "true"}, 2},
        {{"trace", "-d", "D"}, 2},
    };
    for (const Case& c : cases) {
        const auto r = t.Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << "\n" << r.err;
    }
}

// SIGTERM or SIGHUP sent to quorin-cli alone while the command runs is passed on to the command,
// as Ctrl+C reaches it: the command decides, and the trace goes on to show what changed.
TEST(TraceCli, TerminateAndHangUpArePassedOnToTheCommand) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        Traced t;
        t.dir.write("d/a", "a");
        const std::string name = signal == SIGTERM ? "TERM" : "HUP";
        // Waits at most about 20 seconds for the signal, in steps short enough for the trap to run.
        const std::string script = "trap 'touch \"" + t.in("d") + "/got-" + name + "\"; exit 7' " + name +
                                   "; echo $$ > '" + t.in("pid") +
                                   "'; i=0; while [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done; exit 0";
        const pid_t pid = t.cli.Start({"--data", (t.dir / "home").string(), "--drive", "D=" + t.in("d"), "trace", "-d",
                                       "D", "--", "sh", "-c", script});
        bool running = false;
        for (int i = 0; i < 40000 && !running; ++i) {
            running = std::filesystem::exists(t.dir / "pid") && std::filesystem::file_size(t.dir / "pid") > 0;
            if (!running) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_TRUE(running);
        ::kill(pid, signal);
        const auto r = t.cli.Wait(pid);
        EXPECT_EQ(r.exitCode, 7) << r.err;
        EXPECT_EQ(r.out, "+ D:\\GOT-" + name + "\n");
    }
}
