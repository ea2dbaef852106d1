#pragma once
// Starts the built quorin-cli with its output in files, so tests see exactly what a shell would.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/TempDir.h"
#include "tests/Unprivileged.h"

namespace quorin::test {

struct CliRun {
    int exitCode = -1;
    std::string out, err;
};

class Cli {
public:
    // `config` becomes XDG_CONFIG_HOME of the child, so the user's settings are never touched, and
    // `config`/cache its XDG_CACHE_HOME, where comparison results go. Unless `firstStart`, the
    // settings are those of a user whose first start is done (as the window's tests have them), so
    // no scan adds the machine's default lists to the fake drives' runs, and whose paths show in the
    // stored form, which does not depend on where the test's temporary folder lies.
    explicit Cli(std::filesystem::path config, bool firstStart = false) : config_(std::move(config)) {
        const auto settings = config_ / "Korvela Quorin" / "settings.ini";
        if (firstStart || std::filesystem::exists(settings)) return;
        std::filesystem::create_directories(settings.parent_path());
        std::ofstream(settings) << "[Settings]\nFirstRun=NO\nStoredNames=1\n";
    }

    pid_t Start(const std::vector<std::string>& args) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (config_ / "cache").c_str(), 1);
        ::setenv("LC_ALL", "C", 1);
        // No run asks the machine's package manager unless a test gives it a database of its own.
        ::setenv("QUORIN_DPKG_ADMINDIR", (config_ / "no-package-database").c_str(), 1);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        const int out = output >= 0 ? output : ::open((logs_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open((logs_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(out, 1);
        if (readerGone) {
            int pipe[2];
            if (::pipe(pipe) != 0) ::_exit(126);
            ::close(pipe[0]);
            ::dup2(pipe[1], 1);
        }
        ::dup2(err, 2);
        ::dup2(none, 0);
        std::vector<char*> argv{const_cast<char*>(QUORIN_CLI)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (pipeSignal != nullptr) ::signal(SIGPIPE, pipeSignal);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        if (asNobody && !DropToNobody()) ::_exit(126);
        ::execv(QUORIN_CLI, argv.data());
        ::_exit(127);
    }

    CliRun Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        CliRun r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        r.out = output >= 0 ? std::string() : ReadAll(logs_ / "out");
        r.err = ReadAll(logs_ / "err");
        return r;
    }

    CliRun Run(const std::vector<std::string>& args) { return Wait(Start(args)); }

    // Set for the runs that follow: extra environment, and whether to run with nobody's rights
    // (DropToNobody: as the tests' own user when they don't run as root).
    std::vector<std::pair<std::string, std::string>> env;
    bool asNobody = false;
    // Standard output to this descriptor (such as /dev/full or a pipe) instead of the file read
    // back as `out`; and SIGPIPE's handling as a parent may leave it (SIG_DFL, SIG_IGN).
    int output = -1;
    void (*pipeSignal)(int) = nullptr;
    std::filesystem::path cwd;  // the folder the run starts in; the test's own when empty
    bool readerGone = false;    // standard output is a pipe whose reader has gone, as after `| head`

private:
    std::filesystem::path config_;
    TempDir logs_;
};

// One run's world in a temporary folder: its settings and cache under config/ (Cli), the home of
// its Data folder (--data) under home/, and, when `driveD` is set, drive D that folder alone
// (--drive) instead of the machine's drives.
struct CliWorld {
    TempDir dir;
    Cli cli{dir / "config"};
    std::filesystem::path home = dir / "home";
    std::filesystem::path driveD;

    pid_t Start(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--data", home.string()};
        if (!driveD.empty()) all.insert(all.end(), {"--drive", "D=" + driveD.string()});
        all.insert(all.end(), args.begin(), args.end());
        return cli.Start(all);
    }
    CliRun Run(const std::vector<std::string>& args) { return cli.Wait(Start(args)); }
};

}  // namespace quorin::test
