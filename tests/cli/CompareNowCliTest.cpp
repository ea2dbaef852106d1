// `compare D SNAPSHOT now` reads the drive while it compares, with no SnapShot written; with --keep
// it takes a SnapShot and compares the file. Both must tell exactly the same changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <regex>
#include <sstream>

#include "RunCli.h"
#include "platform/linux/IniSettingsStore.h"
#include "tests/Unprivileged.h"

using namespace quorin::test;
namespace fs = std::filesystem;

namespace {

struct Drive : CliWorld {
    Drive() {
        driveD = dir / "d";
        // Open to others, for the cases that scan as nobody.
        fs::permissions(dir.path(), fs::perms::all);
        fs::create_directories(driveD);
    }
    fs::path at(const std::string& relative) const { return driveD / relative; }
    std::size_t SnapshotCount() {
        const auto r = Run({"list", "D"});
        return static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
    }
};

void write(const fs::path& file, std::string_view content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// Rewrites a file and puts its modified time back, as `touch -r` from a copy would.
void rewriteKeepingDate(const fs::path& file, std::string_view content) {
    const auto when = fs::last_write_time(file);
    write(file, content);
    fs::last_write_time(file, when);
}

// The report with the name and moment of the drive's side made neutral: the two runs read the
// drive at different seconds. The name is the last "(OLDER to NEWER)" of the summary.
std::string neutral(const CliRun& r) {
    static const std::regex summary(R"(\(([^()]*) to ([^()]*)\)\n)");
    std::string newer;
    for (auto it = std::sregex_iterator(r.err.begin(), r.err.end(), summary); it != std::sregex_iterator(); ++it)
        newer = (*it)[2];
    std::string out = r.out;
    if (!newer.empty())
        for (std::size_t at; (at = out.find(newer)) != std::string::npos;) out.replace(at, newer.size(), "<now>");
    return std::regex_replace(out, std::regex(R"("newer_utc": "[^"]*")"), R"("newer_utc": "<now>")");
}

struct Case {
    const char* name;
    std::function<void(Drive&)> before;  // the tree of the SnapShot
    std::function<void(Drive&)> between;
    std::string expected;                    // the text report
    std::vector<std::string> scanArgs = {};  // a folder named here is under the drive
    bool asNobody = false;
    bool counted = false;  // `expected` counts the report's lines by their first 12 bytes
};

// "N LINE-START" for each run of lines that start alike.
std::string counted(const std::string& out) {
    std::string told, last;
    int run = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        line.resize(std::min<std::size_t>(line.size(), 12));
        if (line != last && run > 0) told += std::to_string(run) + " " + last + "\n";
        run = line == last ? run + 1 : 1;
        last = line;
    }
    if (run > 0) told += std::to_string(run) + " " + last + "\n";
    return told;
}

}  // namespace

TEST(CompareNowCli, ReadingTheDriveLiveTellsWhatASnapShotOfItTells) {
    const auto tree = [](Drive& s) {
        write(s.at("a.txt"), "a");
        write(s.at("b.txt"), "b");
        write(s.at("sub/c.txt"), "c");
        write(s.at("sub/deep/d.txt"), "d");
        write(s.at("zeta/Z.txt"), "z");
    };
    const Case cases[] = {
        {"unchanged", tree, [](Drive&) {}, ""},
        {"files new, one in a new folder", tree,
         [](Drive& s) {
             write(s.at("new.txt"), "n");
             write(s.at("sub/fresh/f.txt"), "f");
         },
         "+ D:\\NEW.TXT\n+ D:\\SUB\\FRESH\\F.TXT\n"},
        {"files and a folder deleted", tree,
         [](Drive& s) {
             fs::remove(s.at("b.txt"));
             fs::remove_all(s.at("sub/deep"));
         },
         "- D:\\B.TXT\n- D:\\SUB\\DEEP\\D.TXT\n"},
        {"modified", tree,
         [](Drive& s) {
             const auto when = fs::last_write_time(s.at("a.txt"));
             write(s.at("a.txt"), "longer");
             fs::last_write_time(s.at("a.txt"), when);
         },
         "* D:\\A.TXT\tSize changed from 1 byte to 6 bytes\n"},
        {"a folder moved", tree, [](Drive& s) { fs::rename(s.at("sub/deep"), s.at("zeta/deep")); },
         "> D:\\SUB\\DEEP\\D.TXT\tD:\\ZETA\\DEEP\\D.TXT\n"},
        {"a folder that can no longer be read",
         tree,
         [](Drive& s) {
             fs::permissions(s.at("sub"), fs::perms::none);
             write(s.at("zeta/new.txt"), "n");
         },
         "+ D:\\ZETA\\NEW.TXT\n\nFolders not compared:\n  D:\\SUB\\\tcould not be read in the SnapShot <now>: "
         "Permission denied\n",
         {},
         true},
        {"a folder added to the do-not-scan list", tree,
         [](Drive& s) {
             quorin::IniSettingsStore(s.dir / "config" / "Korvela Quorin" / "settings.ini")
                 .WriteSetting("ExcludeS", "file1", "D:\\SUB\\");
         },
         "\nFolders not compared:\n  D:\\SUB\\\texcluded from the scan of <now>\n"},
        {"a fingerprinted file edited, its date put back",
         [](Drive& s) { write(s.at("etc/app.conf"), "port=80"); },
         [](Drive& s) { rewriteKeepingDate(s.at("etc/app.conf"), "port=81"); },
         "* D:\\ETC\\APP.CONF\tContent changed, size and date kept\n",
         {"--fingerprint", "etc"}},
        // More files than one hand-over holds, listed in no order of their names.
        // Folders new whole, each in several hand-overs: every row keeps its own folder.
        {"new folders of many files",
         [](Drive& s) { write(s.at("a.txt"), "a"); },
         [](Drive& s) {
             for (const char* folder : {"many1", "many2"})
                 for (int i = 0; i < 2500; ++i) write(s.at(std::string(folder) + "/f" + std::to_string(i)), "");
         },
         "2500 + D:\\MANY1\\F\n2500 + D:\\MANY2\\F\n",
         {},
         false,
         true},
        {"a large folder, a few of its files changed",
         [](Drive& s) {
             for (int i = 0; i < 5000; ++i) write(s.at("big/f" + std::to_string((i * 7919) % 5000)), "x");
         },
         [](Drive& s) {
             fs::remove(s.at("big/f2047"));
             write(s.at("big/f2047a"), "y");
             const auto when = fs::last_write_time(s.at("big/f4999"));
             write(s.at("big/f4999"), "xx");
             fs::last_write_time(s.at("big/f4999"), when);
         },
         "+ D:\\BIG\\F2047A\n- D:\\BIG\\F2047\n* D:\\BIG\\F4999\tSize changed from 1 byte to 2 bytes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive s;
        if (c.asNobody) {
            for (const fs::path& folder : {s.home, s.dir / "config"}) {
                fs::create_directories(folder);
                fs::permissions(folder, fs::perms::all);
            }
            s.cli.asNobody = true;
        }
        c.before(s);
        std::vector<std::string> scan{"scan", "D"};
        for (const std::string& arg : c.scanArgs) scan.push_back(arg.starts_with("--") ? arg : s.at(arg).string());
        const auto scanned = s.Run(scan);
        ASSERT_EQ(scanned.exitCode, 0) << scanned.err;
        const std::string first = scanned.out.substr(0, scanned.out.find('\n'));
        c.between(s);

        for (const char* format : {"text", "json"}) {
            SCOPED_TRACE(format);
            const auto live = s.Run({"compare", "D", first, "now", "--format", format, "--paths", "stored"});
            EXPECT_EQ(live.exitCode, 0) << live.err;
            EXPECT_EQ(s.SnapshotCount(), 1u) << "a SnapShot was left behind";
            const auto kept = s.Run({"compare", "D", "now", first, "--keep", "--format", format, "--paths", "stored"});
            EXPECT_EQ(kept.exitCode, 0) << kept.err;
            EXPECT_NE(kept.err.find("Kept the SnapShot "), std::string::npos) << kept.err;
            EXPECT_EQ(neutral(live), neutral(kept)) << live.err << kept.err;
            if (std::string(format) == "text") {
                EXPECT_EQ(c.counted ? counted(live.out) : neutral(live), c.expected) << live.err;
            }
            // The scan's closing line as a scan prints it.
            EXPECT_NE(live.err.find("Scan completed: "), std::string::npos) << live.err;
            EXPECT_EQ(s.Run({"delete", "D", "latest"}).exitCode, 0);
        }
        if (c.asNobody) fs::permissions(s.at("sub"), fs::perms::owner_all);
    }
}
