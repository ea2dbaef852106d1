#include "cli/Usage.h"

#include <iostream>
#include <memory>

namespace quorin::cli {

namespace {

#define QUORIN_TEXT(x) #x
#define QUORIN_VERSION_TEXT(a, b, c) QUORIN_TEXT(a) "." QUORIN_TEXT(b) "." QUORIN_TEXT(c)
constexpr const char* kVersion =
    "quorin-cli " QUORIN_VERSION_TEXT(QUORIN_VERSION_MAJOR, QUORIN_VERSION_MINOR, QUORIN_VERSION_PATCH);

std::string subcommandNames(const CLI::App& app) {
    std::string names;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    return names;
}

// The first word of the line that is not an option: what the user meant as the subcommand.
std::string firstWord(const CLI::App& app) {
    for (const std::string& word : app.remaining())
        if (!word.empty() && word[0] != '-') return word;
    return {};
}

}  // namespace

void SetUpUsage(CLI::App& app, CliEnvironment& env) {
    app.set_version_flag("--version", kVersion, "Print the version and exit");
    // The top-level help shows every subcommand with its own arguments, not only its name.
    app.set_help_flag();
    app.set_help_all_flag("-h,--help", "Print the usage of every subcommand and exit");

    CLI::App* help = app.add_subcommand("help", "Print the usage of one subcommand, or of all");
    auto name = std::make_shared<std::string>();
    help->add_option("SUBCOMMAND", *name, "The subcommand to describe");
    help->callback([&app, &env, name] {
        if (name->empty()) {
            std::cout << app.help("", CLI::AppFormatMode::All);
            return;
        }
        try {
            std::cout << app.get_subcommand(*name)->help(app.get_name());
        } catch (const CLI::OptionNotFound&) {
            Complain("Unknown subcommand \"" + *name + "\"; the subcommands are: " + subcommandNames(app));
            env.exitCode = ExitStatus(StatusCode::BadRequest);
        }
    });

    app.failure_message([](const CLI::App* failed, const CLI::Error& e) {
        std::string text = e.what();
        if (failed->get_parent() == nullptr && failed->get_subcommands().empty()) {
            const std::string word = firstWord(*failed);
            text = word.empty() ? "A subcommand is required" : "Unknown subcommand \"" + word + "\"";
            text += "; the subcommands are: " + subcommandNames(*failed);
        }
        return "quorin-cli: " + text + "\nRun with --help for more information.\n";
    });
}

}  // namespace quorin::cli
