// The scheduled scan tells the desktop of each drive that changed, with an action that opens the
// window's Trace Report of exactly the two SnapShots counted; the scan's output and exit status are
// the same whatever the desktop answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>

#include "cli/App.h"
#include "platform/testing/RecordingNotifier.h"
#include "tests/ScopedEnv.h"
#include "tests/TempDir.h"

namespace {

using quorin::RecordingNotifier;
using quorin::Status;
using quorin::StatusCode;

struct ScanRun {
    int exitCode = -1;
    std::string out, err;
};

class ScheduledDrive {
public:
    ScheduledDrive()
        : config_("XDG_CONFIG_HOME", (dir / "config").string()), cache_("XDG_CACHE_HOME", (dir / "cache").string()) {
        dir.write("config/Korvela Quorin/settings.ini",
                  "[Settings]\nFirstRun=NO\nStoredNames=1\n[Scheduled]\ndrive1=D\n");
        dir.write("tree/a.txt", "a");
    }

    // quorin-cli in this process, with `notifier` answering for the desktop.
    ScanRun Run(std::vector<std::string> args, RecordingNotifier& notifier) {
        args.insert(args.begin(), {"quorin-cli", "--data", dir.path().string(), "--drive", "D=" + tree().string()});
        quorin::cli::CliEnvironment env;
        auto recording = std::make_unique<RecordingNotifier>();
        RecordingNotifier* seen = recording.get();
        seen->answer = notifier.answer;
        env.SetNotifier(std::move(recording));
        const auto app = quorin::cli::MakeApp(env);
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::ostringstream out, err;
        std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
        std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
        app->parse(static_cast<int>(argv.size()), argv.data());
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
        notifier.sent = seen->sent;
        notifier.waited = seen->waited;
        notifier.calls = seen->calls;
        return {env.exitCode, out.str(), err.str()};
    }

    std::filesystem::path tree() const { return dir / "tree"; }

    quorin::test::TempDir dir;

private:
    quorin::test::ScopedEnv config_, cache_;
};

TEST(ScanNotify, ChangedDriveIsToldWithTheReportOfBothSnapshots) {
    ScheduledDrive d;
    RecordingNotifier first;
    ASSERT_EQ(d.Run({"scan", "--scheduled", "--report"}, first).exitCode, 0);
    RecordingNotifier same;
    const ScanRun unchanged = d.Run({"scan", "--scheduled", "--report"}, same);
    ASSERT_EQ(unchanged.exitCode, 0) << unchanged.err;
    EXPECT_EQ(first.calls + same.calls, 0) << "a first SnapShot or one without changes is told to no one";

    d.dir.write("tree/b.txt", "b");
    d.dir.write("tree/c.txt", "c");
    std::filesystem::remove(d.tree() / "a.txt");
    RecordingNotifier told;
    const ScanRun changed = d.Run({"scan", "--scheduled", "--report"}, told);
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    std::smatch names;
    ASSERT_TRUE(std::regex_search(changed.out, names, std::regex(R"re("older": "([^"]+)", "newer": "([^"]+)")re")))
        << changed.out;
    ASSERT_EQ(told.sent.size(), 1u);
    const quorin::DesktopNotice& notice = told.sent[0];
    EXPECT_EQ(notice.summary, "Quorin: 3 changes on D (" + d.tree().string() + ")");
    EXPECT_NE(notice.body.find("D: 2 new, 1 deleted"), std::string::npos) << notice.body;
    EXPECT_EQ(notice.actionLabel, "Show report");
    ASSERT_EQ(notice.actionCommand.size(), 5u);
    EXPECT_EQ(std::filesystem::path(notice.actionCommand[0]).filename(), "quorin");
    EXPECT_EQ(std::vector<std::string>(notice.actionCommand.begin() + 1, notice.actionCommand.end()),
              (std::vector<std::string>{"--compare", "D", names[1], names[2]}));
    EXPECT_GT(told.waited.count(), 0);
    EXPECT_LE(told.waited, std::chrono::minutes(10)) << "the timer's service must end";
}

// Whatever the desktop answers, the journal gets the same lines and the run the same status; a
// missing desktop is not worth a line, a desktop that refused is worth one.
TEST(ScanNotify, DesktopAnswerChangesNeitherOutputNorStatus) {
    struct Case {
        Status answer;
        const char* err;  // expected on standard error, "" for nothing about the desktop
    };
    const Case cases[] = {
        {Status::Ok(), ""},
        {Status::Fail(StatusCode::NotFound, "There is no desktop session"), ""},
        {Status::Fail(StatusCode::Failed, "The desktop notification could not be shown: no server"), "no server"},
    };
    for (const Case& c : cases) {
        ScheduledDrive d;
        RecordingNotifier none;
        ASSERT_EQ(d.Run({"scan", "--scheduled", "--report"}, none).exitCode, 0);
        d.dir.write("tree/b.txt", "b");
        RecordingNotifier told;
        told.answer = c.answer;
        const ScanRun r = d.Run({"scan", "--scheduled", "--report"}, told);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(told.calls, 1);
        EXPECT_NE(r.out.find("\"new\": 1, \"deleted\": 0"), std::string::npos) << r.out;
        std::size_t lines = 0;
        std::istringstream err(r.err);
        for (std::string line; std::getline(err, line);)
            if (line.find("desktop") != std::string::npos) ++lines;
        EXPECT_EQ(lines, *c.err == '\0' ? 0u : 1u) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

// Only the timer's form tells the desktop: a scan of named drives is a user at a shell.
TEST(ScanNotify, ScanOfNamedDrivesTellsNoOne) {
    ScheduledDrive d;
    RecordingNotifier none;
    ASSERT_EQ(d.Run({"scan", "D", "--report"}, none).exitCode, 0);
    d.dir.write("tree/b.txt", "b");
    RecordingNotifier told;
    const ScanRun r = d.Run({"scan", "D", "--report"}, told);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(told.calls, 0);
}

}  // namespace
