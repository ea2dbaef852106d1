#include "cli/CompareRun.h"

#include "cli/PrintedReport.h"
#include "compare/CompareSnapshots.h"
#include "platform/VisibleText.h"
#include "platform/linux/OutputBuffer.h"

namespace quorin::cli {

namespace {

// Passes on only the changes no package explains, and counts them.
class UnexplainedOnly : public CompareOutput {
public:
    explicit UnexplainedOnly(CompareOutput& out) : out_(out) {}
    void Begin(const CompareHeading& heading) override { out_.Begin(heading); }
    void Add(const Change& change) override {
        if (change.explained == Explained::Yes) return;
        ++kept;
        out_.Add(change);
    }
    void AddNotCompared(std::string_view put, std::string_view reason) override { out_.AddNotCompared(put, reason); }
    void End() override { out_.End(); }

    long long kept = 0;

private:
    CompareOutput& out_;
};

}  // namespace

Status RunCompare(const CompareArgs& args, const CompareEnvironment& env) {
    const std::string drive = std::string(1, args.letter) + ":";
    const std::unique_ptr<CompareOutput> made = MakeCompareOutput(args.format, env.out, args.paths);
    std::optional<UnexplainedOnly> unexplained;
    CompareOutput* output = made.get();
    if (args.unexplainedOnly) output = &unexplained.emplace(*made);
    // A file of its own: the drive's "tempcomp.tmp" may be shown by a report window right now.
    // Held to the end, so no other run takes the file for a dead run's.
    auto inUse = env.store.UsePrivateResults(args.letter);
    if (!inUse) {
        env.err << "quorin-cli: " << VisibleText(inUse.message()) << "\n";
        return inUse.status();
    }
    const std::filesystem::path resultPath = env.store.PrivateResultPath(args.letter);
    // The comparison names the older and the newer SnapShot once it has opened them.
    CompareHeading heading{drive, {}, {}};
    heading.packages = args.packages != nullptr;
    PrintedReportHost reports(resultPath, *output, heading);
    SilentProgress progress;
    CompareServices services{env.settings, env.store, reports, progress, env.work, env.owners, args.packages};
    const CompareOutcome outcome =
        args.compare ? args.compare(resultPath, services)
                     : CompareSnapshots(CompareRequest{args.first, args.second, args.letter, resultPath,
                                                       args.mountPoint, args.firstFile, args.secondFile},
                                        services);

    // The comparison has removed the result file of every ending but a completed one.
    if (outcome.kind == CompareOutcome::Stopped) {
        env.err << "quorin-cli: comparison stopped\n";
        return Status::Stopped();
    }
    if (outcome.kind == CompareOutcome::Failed) {
        env.err << "quorin-cli: " << VisibleText(outcome.message) << "\n";
        return Status::Fail(outcome.code, outcome.message);
    }
    Status end = reports.report()->printed();
    // The summary says the report arrived, so the report must be out first. Its failure is told
    // by the owner of the stream, once for the whole run, not by each comparison that hit it.
    const Status written = FlushOutput(env.out);
    if (!end) {
        env.err << "quorin-cli: " << VisibleText(end.message()) << "\n";
    } else if (!written) {
        end = written;
    } else {
        const ChangeCounts& n = reports.report()->counts();
        if (env.found != nullptr) *env.found = n;
        if (env.printed != nullptr && unexplained) *env.printed = unexplained->kept;
        const CompareHeading& compared = reports.report()->heading();
        if (!compared.olderRoot.empty())
            env.err << compared.drive
                    << " the SnapShots were taken of different roots: " << VisibleText(compared.olderRoot) << " and "
                    << VisibleText(compared.newerRoot) << "\n";
        env.err << compared.drive << " " << n.added << " new, " << n.deleted << " deleted, " << n.modified
                << " modified, " << n.moved << " moved";
        if (n.addedFolders + n.deletedFolders > 0)
            env.err << ", " << n.addedFolders << (n.addedFolders == 1 ? " empty folder" : " empty folders") << " new, "
                    << n.deletedFolders << " deleted";
        env.err << " (" << compared.older << " to " << compared.newer << ")\n";
    }
    reports.Close();
    if (Status deleted = DeleteResultFile(resultPath); !deleted) {
        env.err << "quorin-cli: " << VisibleText(deleted.message()) << "\n";
        if (end) end = deleted;
    }
    return end;
}

}  // namespace quorin::cli
