// Standard output that can't be written: every command that prints fails with the system's reason
// and never says it succeeded; a reader that went away is no success either.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <csignal>

#include "RunCli.h"

using namespace quorin::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFull = "quorin-cli: can't write the output: No space left on device";
constexpr const char* kSummary = " new, ";  // of the line "D: 1 new, 0 deleted, 0 modified, 0 moved (...)"

struct Drive {
    TempDir dir;
    Cli cli{dir / "config"};

    CliRun Run(std::vector<std::string> args) {
        std::vector<std::string> all{"--data", (dir / "home").string(), "--drive", "D=" + (dir / "d").string()};
        all.insert(all.end(), args.begin(), args.end());
        return cli.Run(all);
    }
    // Two SnapShots with `files` new files between them.
    void ScanTwice(int files) {
        dir.write("d/first.txt", "1");
        EXPECT_EQ(Run({"scan", "D"}).exitCode, 0);
        for (int i = 0; i < files; ++i)
            dir.write("d/new folder/a file with a name of some length " + std::to_string(i) + ".txt", "n");
        EXPECT_EQ(Run({"scan", "D"}).exitCode, 0);
    }
};

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

TEST(OutputFailureCli, EveryCommandThatPrintsFailsOnAFullDevice) {
    Drive s;
    s.ScanTwice(1);
    const Descriptor full{::open("/dev/full", O_WRONLY)};
    if (full.fd < 0) GTEST_SKIP() << "no /dev/full";
    s.cli.output = full.fd;
    const std::vector<std::vector<std::string>> commands = {
        {"list", "D"},
        {"list", "--long", "D"},
        {"drives"},
        {"compare", "D"},
        {"compare", "D", "--format", "csv"},
        {"compare", "D", "--format", "json"},
        {"compare", "D", "--format", "jsonl"},
        {"trace", "-d", "D", "--", "touch", (s.dir / "d" / "traced.txt").string()},
        {"scan", "D"},
        {"help"},
        {"delete", "D", "1"},
    };
    for (const auto& args : commands) {
        const CliRun r = s.Run(args);
        EXPECT_EQ(r.exitCode, 1) << args[0] << "\n" << r.err;
        EXPECT_NE(r.err.find(kFull), std::string::npos) << args[0] << "\n" << r.err;
        EXPECT_EQ(r.err.find(kSummary), std::string::npos) << args[0] << "\n" << r.err;
    }
}

// A report larger than what is left on the file system it is redirected to: cut, and failed.
TEST(OutputFailureCli, AReportCutByAFullFileSystemFails) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    Drive s;
    s.ScanTwice(1500);
    TempDir small;
    if (::mount("tmpfs", small.path().c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "can't mount";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{small.path()};

    for (const char* format : {"text", "csv", "json", "jsonl"}) {
        const CliRun whole = s.Run({"compare", "D", "--format", format});
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        ASSERT_GT(whole.out.size(), 64u * 1024) << format;

        const fs::path report = small / (std::string("r.") + format);
        {
            const Descriptor out{::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
            ASSERT_GE(out.fd, 0);
            s.cli.output = out.fd;
            const CliRun r = s.Run({"compare", "D", "--format", format});
            s.cli.output = -1;
            EXPECT_EQ(r.exitCode, 1) << format << "\n" << r.err;
            EXPECT_NE(r.err.find(kFull), std::string::npos) << format << "\n" << r.err;
            EXPECT_EQ(r.err.find(kSummary), std::string::npos) << format << "\n" << r.err;
        }
        EXPECT_LT(fs::file_size(report), whole.out.size()) << format;
        fs::remove(report);
    }
}

// `compare D | head`: whether a parent left SIGPIPE at its default or ignored, the run stops as
// Ctrl+C stops it, removes its files, and ends quietly with the status a shell shows for the
// signal. Neither says the report was printed.
TEST(OutputFailureCli, AClosedPipeIsNoSuccess) {
    Drive s;
    s.ScanTwice(1);
    for (auto handling : {SIG_DFL, SIG_IGN}) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[0]);
        const Descriptor write{ends[1]};
        s.cli.output = write.fd;
        s.cli.pipeSignal = handling;
        const CliRun r = s.Run({"compare", "D"});
        EXPECT_EQ(r.exitCode, 128 + SIGPIPE) << r.err;
        EXPECT_EQ(r.err.find(kSummary), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("can't write"), std::string::npos) << r.err;
    }
}
