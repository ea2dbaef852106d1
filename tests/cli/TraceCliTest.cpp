// quorin-cli trace: SnapShots around a command on drives rooted at folders.
#include <gtest/gtest.h>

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
