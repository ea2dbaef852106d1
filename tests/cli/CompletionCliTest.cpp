// The bash completion as a shell runs it, with the built quorin-cli on PATH: what it offers, and
// that asking changes nothing on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "RunCli.h"

using namespace quorin::test;
namespace fs = std::filesystem;

namespace {

// Puts a bin folder inside the world that holds a link to the built quorin-cli. Prepending that
// folder to PATH makes the completion run this build.
struct CompletionWorld {
    CliWorld world;
    fs::path bin = world.dir / "bin";
    fs::path config = world.dir / "config";

    CompletionWorld() {
        world.driveD = world.dir / "d";
        fs::create_directories(bin);
        fs::create_symlink(QUORIN_CLI, bin / "quorin-cli");
    }

    // The words readline offers for `line`, the cursor at its end.
    std::vector<std::string> Complete(const std::string& line) {
        // Each call writes to this one file and removes it before returning, so the file is never
        // part of a Tree taken between calls.
        const fs::path out = world.dir / "offered";
        const pid_t pid = ::fork();
        // Only the child changes its environment, so the test process keeps its own. The config
        // and cache homes point inside the world, so anything the completion writes there would
        // show in the final Tree.
        if (pid == 0) {
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            ::setenv("XDG_CACHE_HOME", (config / "cache").c_str(), 1);
            ::setenv("LC_ALL", "C", 1);
            // bin comes first, so its quorin-cli is found before any installed one. With no PATH
            // set, /usr/bin and /bin follow it.
            const std::string path = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
            ::setenv("PATH", path.c_str(), 1);
            // Bash's standard output goes to the file, so the COMPREPLY words, printed one per
            // line, can be read back.
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            // $0 is the completion file and $1 the line. COMP_POINT is the line's length, which
            // puts the cursor at its end.
            const char* script =
                "source \"$0\"; COMP_LINE=$1; COMP_POINT=${#1}; _quorin_cli; printf '%s\\n' \"${COMPREPLY[@]}\"";
            const std::string completion = std::string(QUORIN_SOURCE_DIR) + "/dist/quorin-cli.bash-completion";
            ::execl("/bin/bash", "bash", "-c", script, completion.c_str(), line.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A nonzero status fails the case, named by its line. The status is 127 when bash could
        // not be started.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
        std::ifstream in(out);
        std::vector<std::string> words;
        // Empty lines are dropped, so an empty COMPREPLY gives no words at all rather than one
        // blank word.
        for (std::string word; std::getline(in, word);)
            if (!word.empty()) words.push_back(word);
        fs::remove(out);
        // Sorting makes the comparison ignore the order in which the completion offers its words.
        std::sort(words.begin(), words.end());
        return words;
    }
};

// Every file and folder below `root` with its size and modification time.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::ostringstream facts;
        // Folders count as size 0. The time is the raw tick count, and it is only compared for
        // equality.
        facts << (entry.is_regular_file() ? entry.file_size() : 0) << " "
              << entry.last_write_time().time_since_epoch().count();
        tree[entry.path().string()] = facts.str();
    }
    return tree;
}

}  // namespace

TEST(Completion, OffersOptionsValuesLettersAndNamesAndWritesNothing) {
    CompletionWorld c;
    c.world.dir.write("d/a.txt", "a");
    const auto scanned = c.world.Run({"scan", "D"});
    ASSERT_EQ(scanned.exitCode, 0) << scanned.err;
    // The first line of scan's output is the name of the SnapShot it made, which the D cases must
    // offer.
    const std::string made = scanned.out.substr(0, scanned.out.find('\n'));
    c.world.dir.write("copies/x.mdb", "");
    const std::string start = "quorin-cli --data " + c.world.home.string() + " --drive D=" + c.world.driveD.string() +
                              " --drive E=" + (c.world.dir / "e").string() + " ";
    fs::create_directories(c.world.dir / "e");
    // Taken after every folder and file is in place, so any change made by completing shows at the
    // end.
    const auto before = Tree(c.world.dir.path());

    using Words = std::vector<std::string>;
    struct Case {
        std::string line;
        Words offered;
    };
    // Offered as the shell quotes it (printf %q): the blank escaped.
    std::string madeQuoted;
    // A blank in the name becomes backslash-blank, as printf %q quotes it.
    for (char ch : made) madeQuoted += ch == ' ' ? std::string("\\ ") : std::string(1, ch);
    const Case cases[] = {
        {"compare --",
         {"--exit-code", "--file", "--format", "--help", "--keep", "--no-packages", "--packages", "--paths",
          "--unexplained"}},
        {"compare --format ", {"csv", "json", "jsonl", "text"}},
        {"prune --i", {"--include-commented"}},
        {"trace -", {"--", "--format", "--help", "--paths", "-d", "-o"}},
        {"drives -", {"--help", "--long", "-l"}},
        {"compare ", {"D", "E"}},
        {"compare D ", Words{"latest", madeQuoted, "now", "previous"}},
        // A drive never scanned: no names, and no folder made for it.
        {"compare E ", {"latest", "now", "previous"}},
        {"comment D ", Words{"latest", madeQuoted, "previous"}},
        {"compare --file " + (c.world.dir / "copies/x").string(), {(c.world.dir / "copies/x.mdb").string()}},
        {"compare --file " + (c.world.dir / "copies/x.mdb").string() + " ", {}},
    };
    for (const Case& k : cases) {
        Words expected = k.offered;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(c.Complete(start + k.line), expected) << k.line;
    }
    // Equal maps mean no path was added or removed and no size or time changed under the world.
    EXPECT_EQ(Tree(c.world.dir.path()), before);
}
