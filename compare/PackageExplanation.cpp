/*
 * Explains each changed file by its owning package, by a package action between the two SnapShot
 * moments, or by a checksum that no longer matches. ExplainChanges does the explaining: owners
 * first, then the newest action of the owner, then the package manager's own record paths, then
 * files that a removal or upgrade dropped, and last a threaded checksum pass. ExplainingReport
 * sits between the merge and the real report. It holds modified files and explains them in batches
 * of kHeldFiles, and Explain later does the same for the result's rows.
 */
#include "compare/PackageExplanation.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>

namespace quorin {

namespace {

constexpr std::string_view kOutside = "changed outside the package manager";
constexpr std::string_view kByPackageManager = "by the package manager";

// A record ending in '/' covers that folder and everything below it: "/var/lib/x/" covers
// "/var/lib/x" and "/var/lib/x/a" but not "/var/lib/xy". Any other record matches only the same
// path.
bool underRecords(std::string_view path, const std::vector<std::string>& records) {
    for (const std::string& record : records) {
        if (record.ends_with('/')
                ? path.starts_with(record) || path == std::string_view(record).substr(0, record.size() - 1)
                : path == record)
            return true;
    }
    return false;
}

// A file that an upgrade dropped or a removal deleted is gone with its owner's list: the version
// before each action, where the package manager kept a copy, tells whether it was that package's.
Status explainFormer(PackageDatabase& packages, std::span<const ChangedFile> files,
                     const std::vector<PackageAction>& actions,
                     const std::unordered_map<std::string, const PackageAction*>& newest,
                     std::vector<Explanation>& out) {
    // Only gone files that have a real path, no current owner and no explanation yet are looked
    // up, so this never overrides what ExplainChanges already found.
    std::vector<std::size_t> orphans;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i].present && !files[i].real.empty() && out[i].package.empty() && !out[i].explained)
            orphans.push_back(i);
    if (orphans.empty()) return Status::Ok();
    std::unordered_map<std::string, const PackageAction*> formerOwner;
    for (const PackageAction& action : actions) {
        // An action with no old version has no earlier file list to ask for.
        if (action.oldVersion.empty()) continue;
        auto former = packages.FormerFiles(action.name, action.oldVersion);
        if (!former) return former.status();
        // `newest.at` cannot miss, since `newest` was built from these same actions. emplace keeps
        // the first owner found when two actions' former lists name the same path.
        for (std::string& path : *former) formerOwner.emplace(std::move(path), newest.at(action.name));
    }
    for (const std::size_t i : orphans) {
        const auto found = formerOwner.find(std::string(files[i].real));
        if (found == formerOwner.end()) continue;
        out[i].package = found->second->name;
        out[i].explained = true;
        out[i].why = ActionText(*found->second);
    }
    return Status::Ok();
}

}  // namespace

// Remove, Purge and any other kind fall out of the switch to the removal text, which names the old
// version.
std::string ActionText(const PackageAction& action) {
    switch (action.kind) {
        case PackageAction::Install:
            return "by package install: " + action.name + " " + action.newVersion;
        case PackageAction::Upgrade:
            return "by package upgrade: " + action.name + " " + action.oldVersion + " \u2192 " + action.newVersion;
        case PackageAction::Remove:
        case PackageAction::Purge:
            break;
    }
    return "by package removal: " + action.name + " " + action.oldVersion;
}

Result<std::vector<Explanation>> ExplainChanges(PackageDatabase& packages, std::span<const ChangedFile> files,
                                                const PackageWindow& window) {
    std::vector<Explanation> out(files.size());
    std::vector<std::string_view> paths;
    paths.reserve(files.size());
    for (const ChangedFile& file : files) paths.push_back(file.real);
    auto owners = packages.Owners(paths);
    if (!owners) return owners.status();
    for (std::size_t i = 0; i < files.size(); ++i) out[i].package = std::move((*owners)[i]);
    // Without both moments, only the owners are filled in.
    if (!window.from || !window.to) return out;

    // min and max make the window work whichever SnapShot is older.
    auto actions = packages.Actions(std::min(*window.from, *window.to), std::max(*window.from, *window.to));
    if (!actions) return actions.status();
    // The newest action of each package counts: they come oldest first.
    std::unordered_map<std::string, const PackageAction*> newest;
    // The pointers point into `*actions`, which lives until this function returns, including while
    // explainFormer runs.
    for (const PackageAction& action : *actions) newest[action.name] = &action;
    const std::vector<std::string> records = packages.Records();

    std::vector<OwnedFile> toCheck;
    std::vector<std::size_t> checked;
    for (std::size_t i = 0; i < files.size(); ++i) {
        Explanation& e = out[i];
        if (files[i].real.empty()) continue;
        if (!e.package.empty()) {
            if (const auto found = newest.find(e.package); found != newest.end()) {
                e.explained = true;
                e.why = ActionText(*found->second);
                continue;
            }
        }
        // The record paths count only when some action happened in the window. This check comes
        // after the owner's own action, so that action's text wins.
        if (!actions->empty() && underRecords(files[i].real, records)) {
            e.explained = true;
            e.why = kByPackageManager;
            continue;
        }
        // An owned file that no action explains goes on to the checksum check, and `checked[k]`
        // remembers its index in `out`.
        if (!e.package.empty()) {
            toCheck.push_back({files[i].real, e.package});
            checked.push_back(i);
        }
    }
    // A failure here fails the whole call, even though some owners are already filled in.
    if (Status former = explainFormer(packages, files, *actions, newest, out); !former) return former;
    if (toCheck.empty()) return out;
    auto recorded = packages.RecordedMd5(toCheck);
    if (!recorded) return recorded.status();
    // Reading the files is the work where no action explains much: shared out among threads, each
    // taking the next file.
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        // fetch_add hands each k to exactly one thread. Since each index in `checked` is distinct,
        // no two threads write the same `out[i]`.
        for (std::size_t k; (k = next.fetch_add(1)) < toCheck.size();) {
            const std::optional<std::string>& sum = (*recorded)[k];
            // Folders and links have no checksum: nothing to hold them to.
            if (!sum) continue;
            const std::size_t i = checked[k];
            if (!files[i].present) {
                // Still listed by its package, which did nothing, and gone.
                out[i].why = kOutside;
                continue;
            }
            const std::optional<std::string> now = packages.CurrentMd5(files[i].real);
            // When no current sum is given, the file keeps the explanation it has.
            if (now && *now != *sum) out[i].why = kOutside;
        }
    };
    // The caller also works, so this counts extra threads: min(cores, 4, files/64 + 1) − 1. For
    // 100 files on 8 cores that is min(8, 4, 2) − 1 = 1 helper, and for under 64 files none.
    const std::size_t helpers =
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 4, toCheck.size() / 64 + 1}) - 1;
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    // Clearing joins the jthreads, so every write to `out` is done before it is returned.
    threads.clear();
    return out;
}

void ExplainingReport::AddModified(std::span<const Change> changes) {
    // After a batch has failed, later modified files are neither held nor handed on. Explain then
    // returns that failure.
    if (changes.empty() || !failure_) return;
    std::vector<KeptChange>& file = files_.emplace_back();
    file.reserve(changes.size());
    for (const Change& c : changes) file.push_back(KeptChange::Of(c));
    // The failed status is kept so that the check above stops further holding.
    if (files_.size() >= kHeldFiles) failure_ = explainHeld();
}

Status ExplainingReport::explainHeld() {
    if (files_.empty()) return Status::Ok();
    std::vector<ChangedFile> changed;
    changed.reserve(files_.size());
    // A file's first change gives its real path. AddModified never holds an empty file, so front()
    // is valid. A modified file is there now, so present is true.
    for (const auto& file : files_) changed.push_back({file.front().real, true});
    auto explained = ExplainChanges(packages_, changed, window_);
    if (!explained) return explained.status();
    handOn(*explained);
    return Status::Ok();
}

void ExplainingReport::handOn(std::span<const Explanation> explained) {
    std::vector<Change> changes;
    for (std::size_t f = 0; f < files_.size(); ++f) {
        const Explanation& e = explained[f];
        changes.clear();
        // Every change of one file carries the same package, flag and text, even when there is
        // nothing to say.
        for (const KeptChange& held : files_[f]) {
            Change& change = changes.emplace_back(held.View());
            change.package = e.package;
            change.explained = e.explained ? Explained::Yes : Explained::No;
            change.why = e.why;
        }
        report_.AddModified(changes);
    }
    files_.clear();
}

Status ExplainingReport::Explain(ResultWriter& result) {
    // A batch failure from AddModified is reported before any row is touched.
    if (!failure_) return failure_;
    if (Status marked = result.MarkExplained(); !marked) return marked;
    // The rows a batch at a time, as many as the modified files held at most, so memory stays
    // bounded however many files were added or removed.
    std::vector<Row> rows;
    ResultWriter::RowCursor cursor;
    while (!cursor.done) {
        rows.clear();
        Status listed =
            result.ForEachRow(cursor, kHeldFiles,
                              [&](ResultRows table, std::int64_t num, std::string_view real, std::string_view oldReal) {
                                  // The views are kept as owned strings because explainRows runs
                                  // after ForEachRow has returned.
                                  rows.push_back({table, num, std::string(real), std::string(oldReal)});
                              });
        if (!listed) return listed;
        if (Status set = explainRows(result, rows); !set) return set;
    }
    // Modified files still held, fewer than kHeldFiles, are explained and handed on last.
    return explainHeld();
}

// A move by its new path, by its old one where no package owns the new.
Status ExplainingReport::explainRows(ResultWriter& result, const std::vector<Row>& rows) {
    if (rows.empty()) return Status::Ok();
    std::vector<ChangedFile> changed;
    changed.reserve(rows.size());
    // Deleted rows are not present, so a checksum check only marks them "changed outside" and
    // never reads them.
    for (const Row& row : rows) changed.push_back({row.real, row.rows != ResultRows::Deleted});
    auto explained = ExplainChanges(packages_, changed, window_);
    if (!explained) return explained.status();

    std::vector<ChangedFile> movedFrom;
    std::vector<std::size_t> movedAt;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].rows == ResultRows::Moved && (*explained)[i].package.empty() && !rows[i].oldReal.empty()) {
            movedFrom.push_back({rows[i].oldReal, false});
            movedAt.push_back(i);
        }
    if (!movedFrom.empty()) {
        auto from = ExplainChanges(packages_, movedFrom, window_);
        if (!from) return from.status();
        // The old path's explanation replaces the new one whole, even when the old path yields
        // nothing either.
        for (std::size_t k = 0; k < movedAt.size(); ++k) (*explained)[movedAt[k]] = std::move((*from)[k]);
    }

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Explanation& e = (*explained)[i];
        // A row with no owner, no flag and no text is left as it is in the result.
        if (e.package.empty() && !e.explained && e.why.empty()) continue;
        if (Status set = result.SetExplanation(rows[i].rows, rows[i].num, e.package, e.explained, e.why); !set)
            return set;
    }
    return Status::Ok();
}

}  // namespace quorin
