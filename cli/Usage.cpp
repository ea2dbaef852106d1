/*
 * Makes quorin-cli describe itself through CLI11. It adds a --version flag and puts the
 * exit-status table as the footer of the top-level usage and of every subcommand's usage. It swaps
 * the default help for -h/--help, which prints the usage of every subcommand, and adds a `help`
 * subcommand. It rewrites the failure message when no subcommand was selected. The footer loop and
 * the name lists read the subcommands already registered, so those must exist before SetUpUsage
 * runs.
 */
#include "cli/Usage.h"

#include <iostream>
#include <memory>
#include <string>

#include "platform/Version.h"

namespace quorin::cli {

namespace {

// The table of store/FORMATS.md, in short.
constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0    done\n"
    "  1    failed: a disk or file system error, a full disk, a result file that can't be made,\n"
    "       output that can't all be written\n"
    "  2    a request that can't be met: a bad option, an unknown or not-ready drive, a missing SnapShot\n"
    "  3    a SnapShot that is damaged, not one of ours, of another drive, or of a newer format\n"
    "  4    the drive is busy: another window or command holds it\n"
    "  5    compare --exit-code: new, deleted, modified or moved files were found\n"
    "  130  stopped by Ctrl+C; 128 + N for signal N, such as 143 for SIGTERM, or 141 when the\n"
    "       reader of the output went away\n"
    "trace ends with the status of its command when its SnapShots and comparisons succeed.";

std::string subcommandNames(const CLI::App& app) {
    std::string names;
    // The always-true filter lists every registered subcommand, `help` included, joined as "a, b,
    // c".
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    return names;
}

// The first word of the line that is not an option: what the user meant as the subcommand.
std::string firstWord(const CLI::App& app) {
    // remaining() holds the words the parser did not take; an empty result means they were all
    // options, or there were none.
    for (const std::string& word : app.remaining())
        if (!word.empty() && word[0] != '-') return word;
    return {};
}

}  // namespace

void SetUpUsage(CLI::App& app, CliEnvironment& env) {
    app.set_version_flag("--version", "quorin-cli " + std::string(kProgramVersion), "Print the version and exit");
    app.footer(kExitStatuses);
    // The top-level help shows every subcommand with its own arguments, not only its name.
    app.set_help_flag();
    app.set_help_all_flag("-h,--help", "Print the usage of every subcommand and exit");

    CLI::App* help = app.add_subcommand("help", "Print the usage of one subcommand, or of all");
    // Shared so the string outlives SetUpUsage: the option writes into it during parsing, and the
    // callback, which holds its own pointer, reads it afterwards; `app` and `env` are captured by
    // reference and must outlive parsing.
    auto name = std::make_shared<std::string>();
    help->add_option("SUBCOMMAND", *name, "The subcommand to describe");
    help->callback([&app, &env, name] {
        if (name->empty()) {
            // Without a name the output matches -h/--help: the usage of every subcommand.
            std::cout << app.help("", CLI::AppFormatMode::All);
            return;
        }
        try {
            // get_subcommand throws OptionNotFound for a name it doesn't know; passing the app's
            // name makes the usage line start with the program name.
            std::cout << app.get_subcommand(*name)->help(app.get_name());
        } catch (const CLI::OptionNotFound&) {
            Complain("Unknown subcommand \"" + *name + "\"; the subcommands are: " + subcommandNames(app));
            // run() returns env.exitCode, so this status becomes the exit status of the process.
            env.exitCode = ExitStatus(StatusCode::BadRequest);
        }
    });

    // The table once more under each subcommand's own usage, which a script's author reads first.
    for (CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) sub->footer(kExitStatuses);

    app.failure_message([](const CLI::App* failed, const CLI::Error& e) {
        std::string text = e.what();
        // The no-argument get_subcommands() lists only the subcommands parsed. The text is
        // replaced only when the failure is at the top level and none was parsed: with no free
        // word, "A subcommand is required"; with "frobnicate" given, "Unknown subcommand
        // \"frobnicate\"". Either way the text is followed by the list of names.
        if (failed->get_parent() == nullptr && failed->get_subcommands().empty()) {
            const std::string word = firstWord(*failed);
            text = word.empty() ? "A subcommand is required" : "Unknown subcommand \"" + word + "\"";
            text += "; the subcommands are: " + subcommandNames(*failed);
        }
        return "quorin-cli: " + text + "\nRun with --help for more information.\n";
    });
}

}  // namespace quorin::cli
