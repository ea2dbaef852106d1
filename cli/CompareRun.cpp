#include "cli/CompareRun.h"

#include "cli/PrintedReport.h"
#include "compare/CompareSnapshots.h"

namespace quorin::cli {

CompareEnd RunCompare(const CompareArgs& args, const CompareEnvironment& env) {
    const std::string drive = std::string(1, args.letter) + ":";
    const auto [older, newer] = OlderAndNewer(args.first, args.second);
    const std::unique_ptr<CompareOutput> output = MakeCompareOutput(args.format, env.out);
    PrintedReportHost reports(env.store, *output, CompareHeading{drive, older, newer});
    SilentProgress progress;
    CompareServices services{env.settings, env.store, reports, progress, env.work};
    const CompareOutcome outcome = CompareSnapshots(CompareRequest{args.first, args.second, args.letter}, services);

    CompareEnd end = CompareEnd::Printed;
    if (outcome.kind == CompareOutcome::Stopped) {
        env.err << "quorin-cli: comparison stopped\n";
        end = CompareEnd::Stopped;
    } else if (outcome.kind == CompareOutcome::Failed) {
        env.err << "quorin-cli: " << outcome.message << "\n";
        end = CompareEnd::Failed;
    } else if (const Status& printed = reports.report()->printed(); !printed) {
        env.err << "quorin-cli: " << printed.message() << "\n";
        end = CompareEnd::Failed;
    } else {
        const ChangeCounts& n = reports.report()->counts();
        env.err << drive << " " << n.added << " new, " << n.deleted << " deleted, " << n.modified << " modified ("
                << older << " to " << newer << ")\n";
    }
    reports.Close();
    if (Status deleted = DeleteComparisonResult(env.store, args.letter); !deleted) {
        env.err << "quorin-cli: " << deleted.message() << "\n";
        if (end == CompareEnd::Printed) end = CompareEnd::Failed;
    }
    return end;
}

}  // namespace quorin::cli
