// Every subcommand and option the parser takes is in the manual page's synopsis, in the help
// window's command-line section and in the bash completion, and none names one the parser lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/App.h"

namespace {

// Subcommand name ("" for the options before it) -> its option names, such as "--long" and "-l".
using Options = std::map<std::string, std::set<std::string>>;

std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(QUORIN_SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(in) << relative;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void AddNames(std::set<std::string>& to, const CLI::Option& option) {
    if (option.get_positional()) return;
    for (const std::string& name : option.get_lnames()) to.insert("--" + name);
    for (const std::string& name : option.get_snames()) to.insert("-" + name);
}

Options ParserOptions() {
    quorin::cli::CliEnvironment env;
    const std::unique_ptr<CLI::App> app = quorin::cli::MakeApp(env);
    Options options;
    options[""];
    for (const CLI::Option* option : app->get_options()) AddNames(options[""], *option);
    for (const CLI::App* sub : app->get_subcommands([](const CLI::App*) { return true; })) {
        auto& names = options[sub->get_name()];
        // Every subcommand's own --help is told once, for all of them.
        for (const CLI::Option* option : sub->get_options())
            if (option != sub->get_help_ptr() && option != sub->get_help_all_ptr()) AddNames(names, *option);
    }
    return options;
}

// One usage line, "quorin-cli [--data DIR] list [--long] LETTER": the first all-lowercase word is
// the subcommand (none: the options are those before any subcommand), and every word that starts
// with a dash and a letter is an option.
void ReadUsageLine(const std::string& line, Options& options) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word != "quorin-cli") return;
    std::string subcommand;
    while (words >> word)
        if (std::regex_match(word, std::regex("[a-z]+"))) {
            subcommand = word;
            break;
        }
    auto& names = options[subcommand];
    static const std::regex option("(?:^|[\\s\\[|(])(--?[a-z][a-z-]*)");
    for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it) names.insert((*it)[1]);
}

// The roff words of a line with the macro, the quotes and the escaped dashes taken out.
std::string RoffText(std::string line) {
    if (!line.empty() && line[0] == '.') {
        const std::size_t space = line.find(' ');
        line = space == std::string::npos ? std::string() : line.substr(space + 1);
    }
    line = std::regex_replace(line, std::regex("\\\\-"), "-");
    line = std::regex_replace(line, std::regex("\""), "");
    return line;
}

// Text, or text in a font (.B, .RI ...), not a request such as .nh or .ad l.
bool IsTextLine(const std::string& line) {
    return line.empty() || line[0] != '.' || std::regex_search(line, std::regex("^\\.[BIR]{1,2}( |$)"));
}

// The SYNOPSIS, one entry between .br lines, and the tags of GLOBAL OPTIONS.
Options ManualOptions() {
    std::istringstream page(ReadSource("dist/quorin-cli.1"));
    Options options;
    std::string section, line, entry;
    bool tag = false;
    while (std::getline(page, line)) {
        if (line.rfind(".SH ", 0) == 0) {
            if (section == "SYNOPSIS") ReadUsageLine(entry, options);
            section = RoffText(line);
            continue;
        }
        if (section == "SYNOPSIS") {
            if (line == ".br") {
                ReadUsageLine(entry, options);
                entry.clear();
            } else if (IsTextLine(line)) {
                entry += " " + RoffText(line);
            }
            entry.erase(0, entry.find_first_not_of(' '));
        } else if (section == "GLOBAL OPTIONS") {
            if (tag) ReadUsageLine("quorin-cli " + RoffText(line), options);
            tag = line == ".TP";
        }
    }
    return options;
}

// The usage lines of the help page's command-line section.
Options HelpPageOptions() {
    const std::string page = ReadSource("resources/help/Help.html");
    const std::size_t section = page.find("<a name=\"CommandLine\">");
    EXPECT_NE(section, std::string::npos);
    const std::size_t from = page.find("<pre>", section);
    const std::size_t to = page.find("</pre>", from);
    EXPECT_NE(to, std::string::npos);
    std::istringstream lines(page.substr(from + 5, to - from - 5));
    Options options;
    std::string line;
    while (std::getline(lines, line)) ReadUsageLine(line, options);
    return options;
}

// The completion's table of options: lines such as `    compare) echo "--file --format" ;;`, or
// `    comment | delete) echo "" ;;`, where "global" stands for the options before the subcommand.
Options CompletionOptions() {
    std::istringstream script(ReadSource("dist/quorin-cli.bash-completion"));
    static const std::regex entry("^\\s+([a-z| ]+)\\) echo \"([^\"]*)\" ;;$");
    Options options;
    std::string line;
    while (std::getline(script, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, entry)) continue;
        std::istringstream subcommands(std::regex_replace(m[1].str(), std::regex("[| ]+"), " "));
        std::string subcommand, name;
        while (subcommands >> subcommand) {
            auto& names = options[subcommand == "global" ? "" : subcommand];
            std::istringstream words(m[2].str());
            while (words >> name) names.insert(name);
        }
    }
    return options;
}

std::string Describe(const Options& options) {
    std::string text;
    for (const auto& [subcommand, names] : options) {
        text += (subcommand.empty() ? "(before the subcommand)" : subcommand) + ":";
        for (const std::string& name : names) text += " " + name;
        text += "\n";
    }
    return text;
}

TEST(DocumentedOptions, ManualHelpPageAndCompletionNameWhatTheParserTakes) {
    const Options parser = ParserOptions();
    // The walk itself finds what is known to be there.
    ASSERT_TRUE(parser.count("drives") && parser.at("drives").count("--long") && parser.at("drives").count("-l"));
    ASSERT_TRUE(parser.at("").count("--data") && parser.at("").count("--version"));

    const Options manual = ManualOptions();
    EXPECT_EQ(Describe(manual), Describe(parser)) << "dist/quorin-cli.1, SYNOPSIS and GLOBAL OPTIONS";
    const Options help = HelpPageOptions();
    EXPECT_EQ(Describe(help), Describe(parser)) << "resources/help/Help.html, the command line";
    const Options completion = CompletionOptions();
    EXPECT_EQ(Describe(completion), Describe(parser)) << "dist/quorin-cli.bash-completion, _quorin_cli_options";
}

}  // namespace
