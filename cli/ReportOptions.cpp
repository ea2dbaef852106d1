#include "cli/ReportOptions.h"

namespace quorin::cli {

void AddReportOptions(CLI::App* sub, ReportOptions& options) {
    sub->add_option("--format", options.format,
                    "Output: text (default), csv, json, or jsonl (one JSON object per change and line)")
        ->check(CLI::IsMember({"text", "csv", "json", "jsonl"}));
    sub->add_option("--paths", options.paths,
                    "Paths of the text output: stored (default, as C:\\HOME\\A.TXT) or real (the file's own path "
                    "on this machine, where the SnapShots know it)")
        ->check(CLI::IsMember({"stored", "real"}));
}

}  // namespace quorin::cli
