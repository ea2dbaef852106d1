/*
 * Resolves the --paths choice against the StoredNames setting and registers --format and --paths,
 * each limited by the parser to a fixed set of words.
 */
#include "cli/ReportOptions.h"

#include "config/SettingsKeys.h"
#include "config/Switches.h"

namespace quorin::cli {

PathForm ReportOptions::Paths(SettingsStore& settings) const {
    // Empty means --paths was not given: a true StoredNames switch picks Stored, otherwise Real.
    if (paths.empty())
        return ReadWholeNumberSwitch(settings, kStoredNamesKey, false) ? PathForm::Stored : PathForm::Real;
    // Only "real" or "stored" pass the check, so anything else is Stored.
    return paths == "real" ? PathForm::Real : PathForm::Stored;
}

void AddReportOptions(CLI::App* sub, ReportOptions& options) {
    sub->add_option("--format", options.format,
                    "Output: text (default), csv, json, or jsonl (one JSON object per change and line)")
        ->check(CLI::IsMember({"text", "csv", "json", "jsonl"}));
    sub->add_option("--paths", options.paths,
                    "Paths of the text output: real (the file's own path on this machine, where the SnapShots know "
                    "it; the default unless the setting StoredNames is 1) or stored (as C:\\HOME\\A.TXT)")
        ->check(CLI::IsMember({"stored", "real"}));
}

}  // namespace quorin::cli
