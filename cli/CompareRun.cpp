#include "cli/CompareRun.h"

#include <cctype>

#include "cli/CompareOutput.h"
#include "cli/PrintedReport.h"
#include "compare/CompareSnapshots.h"
#include "store/Work.h"

namespace quorin::cli {

namespace {

constexpr int kFailed = 2;

// "C", "c" or "C:" name drive C.
std::optional<char> driveLetter(std::string_view text) {
    if (text.size() == 2 && text[1] == ':') text.remove_suffix(1);
    if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

}  // namespace

int RunCompare(const CompareArgs& args, const CompareEnvironment& env) {
    const auto format = ParseOutputFormat(args.format);
    if (!format) {
        env.err << "Unknown format " << args.format << ": use text, csv or json\n";
        return kFailed;
    }
    const auto letter = driveLetter(args.drive);
    if (!letter || !env.drives.GetDrive(std::string(1, *letter) + ":")) {
        env.err << "Unknown drive " << args.drive << "\n";
        return kFailed;
    }

    const auto [older, newer] = OlderAndNewer(args.first, args.second);
    const std::unique_ptr<CompareOutput> output = MakeCompareOutput(*format, env.out);
    PrintedReportHost reports(env.store, *output, CompareHeading{std::string(1, *letter) + ":", older, newer});
    SilentProgress progress;
    const WorkContext work;
    CompareServices services{env.settings, env.store, reports, progress, work};
    const CompareOutcome outcome = CompareSnapshots(CompareRequest{args.first, args.second, *letter}, services);

    int status = 0;
    if (outcome.kind != CompareOutcome::Completed) {
        env.err << (outcome.kind == CompareOutcome::Stopped ? std::string("The comparison was stopped")
                                                            : outcome.message)
                << "\n";
        status = kFailed;
    } else if (const Status& printed = reports.report()->printed(); !printed) {
        env.err << printed.message() << "\n";
        status = kFailed;
    } else {
        const ChangeCounts& n = reports.report()->counts();
        env.err << std::string(1, *letter) << ": " << n.added << " new, " << n.deleted << " deleted, " << n.modified
                << " modified (" << older << " to " << newer << ")\n";
    }
    reports.Close();
    if (Status deleted = DeleteComparisonResult(env.store, *letter); !deleted) {
        env.err << deleted.message() << "\n";
        status = kFailed;
    }
    return status;
}

}  // namespace quorin::cli
