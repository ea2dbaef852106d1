#include "compare/SnapshotMerge.h"

#include <array>
#include <charconv>
#include <climits>

#include "compare/ChangeTexts.h"
#include "store/Collation.h"

namespace quorin {

namespace {

constexpr int kFolderStepsPerYield = 100;
constexpr int kFileRowsPerYield = 500;

// The stored size is a decimal text; one that isn't counts as 0 bytes in the report's sums.
long long sizeOf(std::string_view text) {
    long long bytes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    return error == std::errc() && end == text.data() + text.size() && bytes >= 0 ? bytes : 0;
}

int barValue(std::size_t count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count); }

}  // namespace

CompareOutcome MergeSnapshots(MergeInput& older, MergeInput& newer, ResultWriter& writer, const MergeContext& context) {
    std::int64_t total = 0;
    for (MergeInput* input : {&older, &newer}) {
        auto count = input->FolderCount();
        if (!count) return FailedOutcome(count.status());
        total += *count;
    }
    context.progress.SetTotalMaximum(barValue(static_cast<std::size_t>(total)));

    const NotCompared notCompared(older.Records(), newer.Records());
    for (const NotComparedFolder& folder : notCompared.Tops()) context.report.AddNotCompared(folder.put, folder.reason);
    const ZoneDates zones(older.Records(), newer.Records());
    SnapshotMerge merge(writer, context, notCompared, zones);
    if (auto merged = merge.Run(older, newer); !Going(merged)) return merged;
    // Only now has every row been read: a SnapShot changed behind SQLite's back fails here, and
    // nothing of what was found is kept.
    for (MergeInput* input : {&older, &newer})
        if (Status sound = input->CheckDigest(); !sound) return FailedOutcome(sound);
    return {};
}

SnapshotMerge::SnapshotMerge(ResultWriter& writer, const MergeContext& context, const NotCompared& notCompared,
                             const ZoneDates& zones)
    : writer_(writer),
      context_(context),
      settings_(context.settings),
      notCompared_(notCompared),
      zones_(zones),
      mount_(context.mountPoint) {
    while (!mount_.empty() && mount_.back() == '/') mount_.remove_suffix(1);
}

CompareOutcome SnapshotMerge::Advance(MergeInput& folders) {
    if (Status moved = folders.Next(); !moved) return FailedOutcome(moved);
    return {};
}

CompareOutcome SnapshotMerge::AdvanceFile(MergeInput& files) {
    if (Status moved = files.NextFile(); !moved) return FailedOutcome(moved);
    return {};
}

// Mount point, folder and name joined by single slashes: the root's folder is "", and "/" as the
// mount point must not double the first one.
std::string_view SnapshotMerge::RealPath(const SnapshotFile& file, const MergeInput& side) {
    const std::optional<std::string>& folder = side.RealFolder();
    if (!file.detailed || !folder || context_.mountPoint.empty()) return {};
    real_.assign(mount_).append("/");
    if (!folder->empty()) real_.append(*folder).append("/");
    real_.append(file.detail.name);
    return real_;
}

CompareOutcome SnapshotMerge::Write(ResultTable table, std::string_view folder, const SnapshotFile& file,
                                    const MergeInput& side) {
    if (Status added = writer_.Add(table, folder, file.name, sizeOf(file.size), RealPath(file, side)); !added)
        return FailedOutcome(added);
    return {};
}

CompareOutcome SnapshotMerge::Run(MergeInput& older, MergeInput& newer) {
    if (auto first = Advance(older); !Going(first)) return first;
    if (auto first = Advance(newer); !Going(first)) return first;
    YieldCounter folderSteps(context_.work, kFolderStepsPerYield);
    while (!older.AtEnd() && !newer.AtEnd()) {
        if (auto skipped = SkipExcluded(older); !Going(skipped)) return skipped;
        if (auto skipped = SkipExcluded(newer); !Going(skipped)) return skipped;
        if (!folderSteps.Step()) return StoppedOutcome();
        if (older.AtEnd() || newer.AtEnd()) break;

        const int order = NoCaseCompare(older.Folder(), newer.Folder());
        YieldCounter rows(context_.work, kFileRowsPerYield);
        CompareOutcome done = order > 0   ? CopyFolder(newer, ResultTable::New, rows)
                              : order < 0 ? CopyFolder(older, ResultTable::Deleted, rows)
                                          : MergeFolder(older, newer);
        if (!Going(done)) return done;
        if (order >= 0)
            if (auto moved = Advance(newer); !Going(moved)) return moved;
        if (order <= 0)
            if (auto moved = Advance(older); !Going(moved)) return moved;
        context_.progress.AdvanceTotal(order == 0 ? 2 : 1);
    }
    if (auto tail = Tail(older, ResultTable::Deleted, nullptr); !Going(tail)) return tail;
    // In the newer tail the row count runs on from folder to folder.
    YieldCounter newerTailRows(context_.work, kFileRowsPerYield);
    return Tail(newer, ResultTable::New, &newerTailRows);
}

// Excluded by the do-not-trace list, or not compared: a test per folder, never per file.
CompareOutcome SnapshotMerge::SkipExcluded(MergeInput& folders) {
    if (settings_.excluded.empty() && notCompared_.empty()) return {};
    while (!folders.AtEnd() && (settings_.IsExcluded(folders.Folder()) || notCompared_.Covers(folders.Folder()))) {
        if (auto moved = Advance(folders); !Going(moved)) return moved;
        context_.progress.AdvanceTotal(1);
    }
    return {};
}

CompareOutcome SnapshotMerge::Tail(MergeInput& folders, ResultTable table, YieldCounter* sharedRows) {
    while (!folders.AtEnd()) {
        if (auto skipped = SkipExcluded(folders); !Going(skipped)) return skipped;
        if (folders.AtEnd()) break;
        YieldCounter ownRows(context_.work, kFileRowsPerYield);
        if (auto copied = CopyFolder(folders, table, sharedRows ? *sharedRows : ownRows); !Going(copied)) return copied;
        if (auto moved = Advance(folders); !Going(moved)) return moved;
        context_.progress.AdvanceTotal(1);
    }
    return {};
}

CompareOutcome SnapshotMerge::CopyFolder(MergeInput& folder, ResultTable table, YieldCounter& rows) {
    context_.progress.StartFiles(barValue(folder.FileCount()));
    return CopyRest(folder, folder.Folder(), table, rows);
}

CompareOutcome SnapshotMerge::CopyRest(MergeInput& files, std::string_view folder, ResultTable table,
                                       YieldCounter& rows) {
    while (!files.FilesAtEnd()) {
        if (auto written = Write(table, folder, files.File(), files); !Going(written)) return written;
        if (auto moved = AdvanceFile(files); !Going(moved)) return moved;
        context_.progress.AdvanceFiles(1);
        if (!rows.Step()) return StoppedOutcome();
    }
    return {};
}

// Each side holds the files whose folder text equals its own case-insensitively, which is what a
// lookup by either text finds; every row written carries the older SnapShot's folder text.
CompareOutcome SnapshotMerge::MergeFolder(MergeInput& older, MergeInput& newer) {
    const std::string_view folder = older.Folder();
    context_.progress.StartFiles(barValue(older.FileCount() + newer.FileCount()));

    YieldCounter steps(context_.work, kFileRowsPerYield);
    while (!older.FilesAtEnd() && !newer.FilesAtEnd()) {
        if (!steps.Step()) return StoppedOutcome();
        const int order = NoCaseCompare(older.File().name, newer.File().name);
        if (order == 0) {
            if (auto matched = MatchName(folder, older, newer); !Going(matched)) return matched;
            continue;
        }
        MergeInput& side = order > 0 ? newer : older;
        if (auto written = Write(order > 0 ? ResultTable::New : ResultTable::Deleted, folder, side.File(), side);
            !Going(written))
            return written;
        if (auto moved = AdvanceFile(side); !Going(moved)) return moved;
        context_.progress.AdvanceFiles(1);
    }
    YieldCounter oldRest(context_.work, kFileRowsPerYield);
    if (auto rest = CopyRest(older, folder, ResultTable::Deleted, oldRest); !Going(rest)) return rest;
    YieldCounter newRest(context_.work, kFileRowsPerYield);
    return CopyRest(newer, folder, ResultTable::New, newRest);
}

// Nearly always one file on each side. Both stay valid one step past them, long enough to see
// whether a twin follows on either side.
CompareOutcome SnapshotMerge::MatchName(std::string_view folder, MergeInput& older, MergeInput& newer) {
    const SnapshotFile a = older.File();
    const SnapshotFile b = newer.File();
    if (auto moved = AdvanceFile(older); !Going(moved)) return moved;
    if (auto moved = AdvanceFile(newer); !Going(moved)) return moved;
    const bool twinOld = !older.FilesAtEnd() && NoCaseCompare(older.File().name, a.name) == 0;
    const bool twinNew = !newer.FilesAtEnd() && NoCaseCompare(newer.File().name, b.name) == 0;
    if (twinOld || twinNew) {
        olderRun_.Clear();
        olderRun_.Add(a);
        newerRun_.Clear();
        newerRun_.Add(b);
        return MatchTwins(folder, older, newer);
    }
    context_.progress.AdvanceFiles(2);
    // Known real names that differ: one file went and another came, such as "readme" renamed "README".
    if (a.detailed && b.detailed && a.detail.name != b.detail.name) {
        if (auto written = Write(ResultTable::Deleted, folder, a, older); !Going(written)) return written;
        return Write(ResultTable::New, folder, b, newer);
    }
    ReportChanges(folder, a, b, newer);
    return {};
}

CompareOutcome SnapshotMerge::MatchTwins(std::string_view folder, MergeInput& older, MergeInput& newer) {
    for (auto [input, run] : {std::pair{&older, &olderRun_}, std::pair{&newer, &newerRun_}}) {
        while (!input->FilesAtEnd() && NoCaseCompare(input->File().name, (*run)[0].name) == 0) {
            run->Add(input->File());
            if (auto moved = AdvanceFile(*input); !Going(moved)) return moved;
        }
    }
    context_.progress.AdvanceFiles(barValue(olderRun_.size() + newerRun_.size()));
    const TwinPairing pairing = PairTwins(olderRun_, newerRun_);
    for (const auto& [i, k] : pairing.pairs) ReportChanges(folder, olderRun_[i], newerRun_[k], newer);
    for (std::size_t i : pairing.olderAlone)
        if (auto written = Write(ResultTable::Deleted, folder, olderRun_[i], older); !Going(written)) return written;
    for (std::size_t k : pairing.newerAlone)
        if (auto written = Write(ResultTable::New, folder, newerRun_[k], newer); !Going(written)) return written;
    return {};
}

// In the order size, date, permissions, owner; the path is the older SnapShot's, the real path the
// newer's.
void SnapshotMerge::ReportChanges(std::string_view folder, const SnapshotFile& older, const SnapshotFile& newer,
                                  const MergeInput& newerSide) {
    const bool size = settings_.sizeChanges && older.size != newer.size;
    // The texts are parsed only when they differ: nearly every row of a merge has equal ones.
    const bool date =
        settings_.dateChanges && older.modified != newer.modified && !zones_.SameMoment(older.modified, newer.modified);
    const bool detailed = settings_.modeChanges && older.detailed && newer.detailed;
    const bool mode = detailed && PermissionBits(older.detail.mode) != PermissionBits(newer.detail.mode);
    const bool owner = detailed && (older.detail.uid != newer.detail.uid || older.detail.gid != newer.detail.gid);
    if (!size && !date && !mode && !owner) return;
    path_.assign(folder).append(older.name);
    const Change file{.kind = ChangeKind::Modified, .path = path_, .real = RealPath(newer, newerSide)};
    std::array<Change, 4> changes;
    std::size_t count = 0;
    const auto add = [&](ChangeField field, std::string_view from, std::string_view to) {
        Change& change = changes[count++];
        change = file;
        change.field = field;
        change.oldValue = from;
        change.newValue = to;
    };
    if (size) add(ChangeField::Size, older.size, newer.size);
    if (date) add(ChangeField::Modified, older.modified, newer.modified);
    if (mode) {
        oldMode_ = PermissionText(older.detail.mode);
        newMode_ = PermissionText(newer.detail.mode);
        add(ChangeField::Permissions, oldMode_, newMode_);
    }
    if (owner) {
        oldOwner_ = OwnerText(context_.owners, older.detail.uid, older.detail.gid);
        newOwner_ = OwnerText(context_.owners, newer.detail.uid, newer.detail.gid);
        add(ChangeField::Owner, oldOwner_, newOwner_);
    }
    context_.report.AddModified(std::span<const Change>(changes.data(), count));
}

}  // namespace quorin
