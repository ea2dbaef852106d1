// quorin-cli trace: SnapShots around a command on drives rooted at folders.
#include <gtest/gtest.h>

#include <regex>

#include <algorithm>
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

// What a script relies on: the status, how many SnapShots are left, and a report that never mixes
// with the command's own output. A command that never started leaves no SnapShot; one that ran and
// exited 127 itself keeps both.
TEST(TraceCli, ScriptsGetTheStatusSnapshotsAndAReportApart) {
    Traced t;
    t.dir.write("d/a", "a");
    t.dir.write("not-runnable", "plain text");
    const std::string report = t.in("report.csv");
    const std::string touch = "echo printed; touch '" + t.in("d") + "/f'";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::size_t snapshots;  // added by the run
        std::string out;
        const char* err;  // a part of standard error
    };
    const Case cases[] = {
        {{"--", "true"}, 0, 2, "", ""},
        {{"--", "false"}, 1, 2, "", ""},
        {{"--", "quorin-no-such-command"}, 127, 0, "", "SnapShots taken before it are deleted"},
        {{"--", t.in("not-runnable")}, 126, 0, "", "can't run"},
        {{"--", "sh", "-c", "exit 127"}, 127, 2, "", ""},
        {{"--", "sh", "-c", "echo printed"}, 0, 2, "printed\n", ""},
        {{"--format", "json", "--", "sh", "-c", touch},
         0,
         2,
         "{\"drive\": \"D:\", \"older\": \"\", \"newer\": \"\", \"older_utc\": \"\", \"newer_utc\": \"\", "
         "\"new\": [{\"path\": \"D:\\\\F\", \"real\": \"" +
             t.in("d") + "/f\"}], \"deleted\": [], \"modified\": [], \"moved\": [], \"not_compared\": []}\n",
         "printed\n"},
        {{"--format", "csv", "-o", report, "--", "sh", "-c", "echo printed; rm '" + t.in("d") + "/f'"},
         0,
         2,
         "printed\n",
         ""},
        {{"-o", t.in("missing/report.csv"), "--", "touch", t.in("d") + "/g"}, 1, 0, "", "does not exist"},
    };
    const SnapshotStore store(t.dir / "home" / "Data");
    std::size_t before = 0;
    for (const Case& c : cases) {
        std::vector<std::string> args{"trace", "-d", "D"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = t.Run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << "\n" << r.err;
        const auto list = store.List('D');
        EXPECT_EQ(list->size(), before + c.snapshots) << c.args.back();
        before = list->size();
        std::string out = r.out;
        // The display names are the moments of the run.
        if (out.rfind("{", 0) == 0 && list->size() >= 2) {
            for (const std::string& name : {list->at(list->size() - 2).displayName, list->back().displayName})
                out.replace(out.find(name), name.size(), "");
            out = std::regex_replace(out, std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"), "");
        }
        EXPECT_EQ(out, c.out) << c.args.back();
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadAll(report),
              "kind,path,change,real,field,old,new,to_path,to_real\r\ndeleted,D:\\F,," + t.in("d") + "/f,,,,,\r\n");
    // Made whole under another name, then renamed: nothing else is left beside it.
    std::vector<std::string> beside;
    for (const auto& e : std::filesystem::directory_iterator(t.dir.path())) beside.push_back(e.path().filename());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"config", "d", "home", "not-runnable", "report.csv"}));
    EXPECT_FALSE(std::filesystem::exists(t.dir / "d" / "g"));
}

// Each SnapShot names the command that it was taken around, on one line.
TEST(TraceCli, SnapshotsGetCommentsNamingTheCommand) {
    Traced t;
    t.dir.write("d/a", "a");
    const auto r = t.Run({"trace", "-d", "D", "--", "sh", "-c", "echo one\necho two", "x"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto list = SnapshotStore(t.dir / "home" / "Data").List('D');
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->at(0).comment, "before: sh -c echo one echo two x");
    EXPECT_EQ(list->at(1).comment, "after: sh -c echo one echo two x");

    // A link in place of the report is refused before anything is scanned or run.
    std::filesystem::create_symlink(t.dir / "elsewhere", t.dir / "link");
    const auto link = t.Run({"trace", "-d", "D", "-o", t.in("link"), "--", "touch", t.in("d") + "/g"});
    EXPECT_EQ(link.exitCode, 1);
    EXPECT_NE(link.err.find("symbolic link"), std::string::npos) << link.err;
    EXPECT_FALSE(std::filesystem::exists(t.dir / "d" / "g"));
    EXPECT_FALSE(std::filesystem::exists(t.dir / "elsewhere"));
}
