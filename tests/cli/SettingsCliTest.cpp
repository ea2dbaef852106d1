// What quorin-cli leaves in the settings file: a command that only reads writes no defaults, and
// the first command that scans writes them as the window's first start would.
#include <gtest/gtest.h>

#include "RunCli.h"
#include "platform/IniDocument.h"
#include "platform/linux/IniSettingsStore.h"

using namespace quorin;
using namespace quorin::test;

namespace {

struct EmptyHome {
    TempDir dir;
    Cli cli{dir / "config", /*firstStart=*/true};
    std::filesystem::path file = dir / "config" / "Korvela Quorin" / "settings.ini";
    EmptyHome() {
        dir.write("d/one.txt", "1");
        std::filesystem::create_directories(dir / "home");
        cli.env = {{"HOME", (dir / "home").string()}};
    }
    // The sections of the settings file in order; none when there is no file.
    std::vector<std::string> Sections() const {
        std::vector<std::string> names;
        if (!std::filesystem::exists(file)) return names;
        const auto doc = IniDocument::Parse(ReadAll(file));
        if (!doc) return {"damaged"};
        for (const char* name : {"Drives", "Settings", "ExcludeS", "ExcludeT", "Scheduled"})
            if (doc->find(name)) names.emplace_back(name);
        return names;
    }
};

}  // namespace

TEST(SettingsCli, CommandsThatOnlyReadWriteNoDefaults) {
    EmptyHome h;
    const std::string data = (h.dir / "data").string();
    const std::string drive = "D=" + (h.dir / "d").string();
    const std::vector<std::vector<std::string>> readers = {
        {"--help"}, {"--version"}, {"--data", data, "--drive", drive, "list", "D"}};
    for (const auto& args : readers) {
        const auto r = h.cli.Run(args);
        EXPECT_EQ(r.exitCode, 0) << args.back() << '\n' << r.err;
        EXPECT_FALSE(std::filesystem::exists(h.dir / "config" / "Korvela Quorin")) << args.back();
    }
    // Over the machine's drives, the drive listing (what completion calls) and the list write only
    // the letters they give out.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data", data, "drives"}, {"--data", data, "list", "--long", "C"}}) {
        const auto r = h.cli.Run(args);
        EXPECT_EQ(r.exitCode, 0) << args.back() << '\n' << r.err;
        const auto sections = h.Sections();
        EXPECT_TRUE(sections.empty() || sections == std::vector<std::string>{"Drives"}) << ReadAll(h.file);
    }
    EXPECT_TRUE(std::filesystem::is_empty(h.dir / "home"));
}

// A first start from a shell or the timer gets the window's defaults: the do-not-scan and
// do-not-trace lists of the machine's drives, also when --drive gives the run its own.
TEST(SettingsCli, TheFirstScanWritesTheDefaultsOnce) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"scan", "D"}, {"trace", "-d", "D", "--", "true"}}) {
        EmptyHome h;
        const std::vector<std::string> options = {"--data", (h.dir / "data").string(), "--drive",
                                                  "D=" + (h.dir / "d").string()};
        std::vector<std::string> args = options;
        args.insert(args.end(), command.begin(), command.end());
        const auto r = h.cli.Run(args);
        ASSERT_EQ(r.exitCode, 0) << command.front() << '\n' << r.err;
        const auto doc = IniDocument::Parse(ReadAll(h.file));
        ASSERT_TRUE(doc) << ReadAll(h.file);
        const SettingPairs switches{{"SizeChanges", "1"}, {"DateChanges", "1"}, {"ExScan", "1"},   {"ExTrack", "1"},
                                    {"ModeChanges", "1"}, {"MovedFiles", "1"},  {"FirstRun", "NO"}};
        ASSERT_TRUE(doc->find("Settings"));
        EXPECT_EQ(doc->find("Settings")->entries, switches) << command.front();
        ASSERT_TRUE(doc->find("ExcludeS") && doc->find("ExcludeT")) << ReadAll(h.file);
        const SettingPairs& list = doc->find("ExcludeS")->entries;
        EXPECT_EQ(doc->find("ExcludeT")->entries, list);
        EXPECT_NE(std::find(list.begin(), list.end(), std::pair<std::string, std::string>{"file1", "C:\\LOST+FOUND\\"}),
                  list.end())
            << ReadAll(h.file);
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const auto& e) { return e.second == "C:\\VAR\\LOG\\"; }));
        // The cache folder of the run, in drive form.
        EXPECT_TRUE(list.back().second.ends_with("\\CONFIG\\CACHE\\")) << list.back().second;

        // Written once: a list the user emptied stays empty.
        IniSettingsStore(h.file).DeleteSection("ExcludeT");
        args = options;
        args.insert(args.end(), {"scan", "D"});
        EXPECT_EQ(h.cli.Run(args).exitCode, 0);
        EXPECT_EQ(h.Sections(), (std::vector<std::string>{"Drives", "Settings", "ExcludeS"})) << ReadAll(h.file);
    }
}
