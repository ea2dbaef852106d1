#include "compare/SnapshotMerge.h"

#include <array>
#include <charconv>
#include <string>

#include "compare/ChangeTexts.h"
#include "compare/TwinPairs.h"
#include "compare/ZoneDates.h"
#include "store/Collation.h"

namespace quorin {

namespace {

// The stored size is a decimal text; one that isn't counts as 0 bytes in the report's sums.
long long sizeOf(std::string_view text) {
    long long bytes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    return error == std::errc() && end == text.data() + text.size() && bytes >= 0 ? bytes : 0;
}

// Files of SnapShots in the stored form: folders and files in NOCASE order, files paired by stored
// name, twins (names equal but for case) by real name where both know it.
class StoredFiles {
public:
    using Input = MergeInput;
    using Walk = FolderWalk<StoredFiles>;

    StoredFiles(ResultWriter& writer, const MergeContext& context, const ZoneDates& zones)
        : writer_(writer), context_(context), settings_(context.settings), zones_(zones), mount_(context.mountPoint) {
        while (!mount_.empty() && mount_.back() == '/') mount_.remove_suffix(1);
    }

    static int CompareFolders(const MergeInput& older, const MergeInput& newer) {
        return NoCaseCompare(older.Folder(), newer.Folder());
    }
    CompareOutcome Write(ResultTable table, std::string_view folder, const MergeInput& side) {
        return Write(table, folder, side.File(), side);
    }
    CompareOutcome MergeFolder(MergeInput& older, MergeInput& newer, Walk& walk);
    // The stored form knows folders only by their files.
    static CompareOutcome FolderAlone(ResultTable, const MergeInput&, bool) { return {}; }
    static CompareOutcome FoldersEnd() { return {}; }

private:
    // The files of both sides under one stored name; leaves both inputs past them.
    CompareOutcome MatchName(std::string_view folder, MergeInput& older, MergeInput& newer);
    CompareOutcome MatchTwins(std::string_view folder, MergeInput& older, MergeInput& newer);
    void ReportChanges(std::string_view folder, const SnapshotFile& older, const SnapshotFile& newer,
                       const MergeInput& newerSide);
    CompareOutcome Write(ResultTable table, std::string_view folder, const SnapshotFile& file, const MergeInput& side);
    // The file's real path on this machine, or "" when its SnapShot did not record it.
    std::string_view RealPath(const SnapshotFile& file, const MergeInput& side);

    ResultWriter& writer_;
    const MergeContext& context_;
    const CompareSettings& settings_;
    const ZoneDates& zones_;
    std::string_view mount_;                               // without a trailing "/"
    std::string path_;                                     // reused for every modified file
    std::string oldMode_, newMode_, oldOwner_, newOwner_;  // their values, as the report shows them
    std::string real_;                                     // reused for every real path
    FileRun olderRun_, newerRun_;                          // reused for every run of twins
};

}  // namespace

CompareOutcome MergeSnapshots(MergeInput& older, MergeInput& newer, ResultWriter& writer, const MergeContext& context) {
    return MergeWhole(older, newer, context, [&](NotCompared& notCompared, const MergeContext& held) {
        const ZoneDates zones(older.Records(), newer.Records());
        StoredFiles files(writer, held, zones);
        FolderWalk<StoredFiles> walk(files, held, notCompared);
        return walk.Run(older, newer);
    });
}

// Mount point, folder and name joined by single slashes: the root's folder is "", and "/" as the
// mount point must not double the first one.
std::string_view StoredFiles::RealPath(const SnapshotFile& file, const MergeInput& side) {
    const std::optional<std::string>& folder = side.RealFolder();
    if (!file.detailed || !folder || context_.mountPoint.empty()) return {};
    real_.assign(mount_).append("/");
    if (!folder->empty()) real_.append(*folder).append("/");
    real_.append(file.detail.name);
    return real_;
}

CompareOutcome StoredFiles::Write(ResultTable table, std::string_view folder, const SnapshotFile& file,
                                  const MergeInput& side) {
    if (Status added = writer_.Add(table, folder, file.name, sizeOf(file.size), RealPath(file, side)); !added)
        return FailedOutcome(added);
    return {};
}

// Each side holds the files whose folder text equals its own case-insensitively, which is what a
// lookup by either text finds; every row written carries the older SnapShot's folder text.
CompareOutcome StoredFiles::MergeFolder(MergeInput& older, MergeInput& newer, Walk& walk) {
    const std::string_view folder = older.Folder();
    context_.progress.StartFiles(BarValue(older.FileCount() + newer.FileCount()));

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
    return walk.CopyRests(older, newer, folder);
}

// Nearly always one file on each side. Both stay valid one step past them, long enough to see
// whether a twin follows on either side.
CompareOutcome StoredFiles::MatchName(std::string_view folder, MergeInput& older, MergeInput& newer) {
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

CompareOutcome StoredFiles::MatchTwins(std::string_view folder, MergeInput& older, MergeInput& newer) {
    for (auto [input, run] : {std::pair{&older, &olderRun_}, std::pair{&newer, &newerRun_}}) {
        while (!input->FilesAtEnd() && NoCaseCompare(input->File().name, (*run)[0].name) == 0) {
            run->Add(input->File());
            if (auto moved = AdvanceFile(*input); !Going(moved)) return moved;
        }
    }
    context_.progress.AdvanceFiles(BarValue(olderRun_.size() + newerRun_.size()));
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
void StoredFiles::ReportChanges(std::string_view folder, const SnapshotFile& older, const SnapshotFile& newer,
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
