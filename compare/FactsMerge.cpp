// The merge of two SnapShots of format version 2: folders pair by real path in the walk's order,
// files by the bytes of their names (no case folding, so no twins), and a pair is compared fact by
// fact, numbers with numbers.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "compare/ChangeTexts.h"
#include "compare/SnapshotMerge.h"
#include "platform/LocaleSeparators.h"
#include "store/Collation.h"
#include "store/RealPath.h"
#include "store/SnapshotTexts.h"

namespace quorin {

namespace {

std::string hexOf(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

class RealFiles {
public:
    using Input = FactsInput;
    using Walk = FolderWalk<RealFiles>;

    RealFiles(ResultWriter& writer, const MergeContext& context, const SnapshotRecords& older,
              const SnapshotRecords& newer)
        : writer_(writer),
          context_(context),
          settings_(context.settings),
          roots_{context.mountPoint, context.newerRoot},
          dates_(std::make_unique<ModifiedTimeText>(LocaleSeparators())),
          records_{&older, &newer} {
        for (std::string_view& root : roots_)
            while (!root.empty() && root.back() == '/') root.remove_suffix(1);
        FollowUnhashed();
    }

    static int CompareFolders(const FactsInput& older, const FactsInput& newer) {
        return CompareRel(older.Rel(), newer.Rel());
    }
    CompareOutcome Write(ResultTable table, std::string_view folder, const FactsInput& side);
    CompareOutcome MergeFolder(FactsInput& older, FactsInput& newer, Walk& walk);
    CompareOutcome FolderAlone(ResultTable table, const FactsInput& side, bool empty);
    CompareOutcome FoldersEnd() { return WriteEmptyFolder(); }

private:
    CompareOutcome WriteEmptyFolder();
    void ReportChanges(std::string_view folder, const FileFacts& older, const FileFacts& newer,
                       std::string_view newerRel);
    // Takes the files whose content could not be read that the records gained: a drive read during
    // the merge tells a folder's before the folder reaches the merge.
    void FollowUnhashed();
    // Why a side could not read the file's content, or null.
    const std::string* Unhashed(std::size_t side, std::string_view rel, std::string_view name) const;
    // The side's root, folder and name joined by single slashes; "" when the root is not known.
    // Deleted files are under the older root, new and modified ones under the newer.
    std::string_view RealPath(bool newer, std::string_view rel, std::string_view name);

    ResultWriter& writer_;
    const MergeContext& context_;
    const CompareSettings& settings_;
    std::array<std::string_view, 2> roots_;  // older, newer; without a trailing "/"
    // The values of date changes, as this machine writes dates; its table of offsets is large.
    std::unique_ptr<ModifiedTimeText> dates_;
    std::string name_, path_, real_;
    // A folder one side holds with no file of its own, written once the next folder shows that it
    // has no subfolder either: an empty folder's parents need no row of their own.
    struct EmptyFolder {
        ResultTable table;
        std::string put, rel;
    };
    std::optional<EmptyFolder> empty_;
    std::array<std::array<std::string, 2>, 9> values_;  // a change's old and new values, by field
    // Each side's files whose content could not be read, by folder and name, with the reason told.
    std::array<std::map<std::pair<std::string, std::string>, std::string, std::less<>>, 2> unhashed_;
    std::array<const SnapshotRecords*, 2> records_;
    std::array<std::size_t, 2> unhashedTaken_{};
};

void RealFiles::FollowUnhashed() {
    for (std::size_t side = 0; side < 2; ++side) {
        const SnapshotRecords& records = *records_[side];
        for (; unhashedTaken_[side] < records.unhashed.size(); ++unhashedTaken_[side]) {
            const UnhashedPlace& u = records.unhashed[unhashedTaken_[side]];
            unhashed_[side][{u.rel, u.name}] = "content unreadable in the SnapShot " + records.name + ": " + u.reason;
        }
    }
}

const std::string* RealFiles::Unhashed(std::size_t side, std::string_view rel, std::string_view name) const {
    const auto& files = unhashed_[side];
    if (files.empty()) return nullptr;
    const auto found = files.find(std::pair<std::string, std::string>(rel, name));
    return found == files.end() ? nullptr : &found->second;
}

std::string_view RealFiles::RealPath(bool newer, std::string_view rel, std::string_view name) {
    if ((newer ? context_.newerRoot : context_.mountPoint).empty()) return {};
    real_.assign(roots_[newer ? 1 : 0]).append("/");
    if (!rel.empty()) real_.append(rel).append("/");
    real_.append(name);
    return real_;
}

// A row of the result keeps the stored form, as a version-1 scan writes it, and the file's identity.
CompareOutcome RealFiles::Write(ResultTable table, std::string_view folder, const FactsInput& side) {
    const FileFacts file = side.File();
    name_.clear();
    AppendUpperAscii(name_, file.name);
    const ResultIdentity identity{static_cast<std::int64_t>(file.ino), file.size, file.mtimeNs,
                                  static_cast<std::int64_t>(file.links), file.sha256};
    if (Status added = writer_.Add(table, folder, name_, file.size,
                                   RealPath(table == ResultTable::New, side.Rel(), file.name), &identity);
        !added)
        return FailedOutcome(added);
    return {};
}

// A new or deleted empty folder is a row without a file name, its real path ending in "/".
CompareOutcome RealFiles::WriteEmptyFolder() {
    if (!empty_) return {};
    const EmptyFolder folder = std::move(*empty_);
    empty_.reset();
    std::string_view real = RealPath(folder.table == ResultTable::New, folder.rel, "");
    if (Status added = writer_.Add(folder.table, folder.put, "", 0, real, nullptr); !added) return FailedOutcome(added);
    return {};
}

// Folders one side holds come in the walk's order, each right after its parent.
CompareOutcome RealFiles::FolderAlone(ResultTable table, const FactsInput& side, bool empty) {
    if (empty_) {
        const std::string_view rel = side.Rel();
        const bool inside = empty_->table == table && rel.size() > empty_->rel.size() && rel.starts_with(empty_->rel) &&
                            (empty_->rel.empty() || rel[empty_->rel.size()] == '/');
        if (inside)
            empty_.reset();
        else if (auto written = WriteEmptyFolder(); !Going(written))
            return written;
    }
    if (empty) empty_ = EmptyFolder{table, std::string(side.Folder()), std::string(side.Rel())};
    return {};
}

// Rows written for a folder both hold carry the older SnapShot's folder text, as in the stored form.
CompareOutcome RealFiles::MergeFolder(FactsInput& older, FactsInput& newer, Walk& walk) {
    if (auto written = WriteEmptyFolder(); !Going(written)) return written;
    FollowUnhashed();
    const std::string folder(older.Folder());
    context_.progress.StartFiles(BarValue(older.FileCount() + newer.FileCount()));

    YieldCounter steps(context_.work, kFileRowsPerYield);
    while (!older.FilesAtEnd() && !newer.FilesAtEnd()) {
        if (!steps.Step()) return StoppedOutcome();
        const FileFacts a = older.File();
        const FileFacts b = newer.File();
        // Byte order, as unsigned chars, the shorter first on a tie: the order of File's key.
        const int order = a.name.compare(b.name);
        if (order == 0) {
            ReportChanges(folder, a, b, newer.Rel());
            if (auto moved = AdvanceFile(older); !Going(moved)) return moved;
            if (auto moved = AdvanceFile(newer); !Going(moved)) return moved;
            context_.progress.AdvanceFiles(2);
            continue;
        }
        FactsInput& side = order > 0 ? newer : older;
        if (auto written = Write(order > 0 ? ResultTable::New : ResultTable::Deleted, folder, side); !Going(written))
            return written;
        if (auto moved = AdvanceFile(side); !Going(moved)) return moved;
        context_.progress.AdvanceFiles(1);
    }
    return walk.CopyRests(older, newer, folder);
}

// In the order of ChangeField: size, date, permissions, owner, type, target, content, links, then
// status, which stands alone. The path is the older SnapShot's, the real path the newer's.
void RealFiles::ReportChanges(std::string_view folder, const FileFacts& older, const FileFacts& newer,
                              std::string_view newerRel) {
    const bool type = TypeDiffers(older.mode, newer.mode);
    const bool sizeMoved = older.size != newer.size;
    const bool dateMoved = older.mtimeNs != newer.mtimeNs;
    const bool modeMoved = PermissionBits(older.mode) != PermissionBits(newer.mode);
    const bool ownerMoved = older.uid != newer.uid || older.gid != newer.gid;
    // A target or a fingerprint counts only where both sides have one: a type change says the rest.
    const bool target = older.target && newer.target && *older.target != *newer.target;
    const bool content = older.sha256 && newer.sha256 && *older.sha256 != *newer.sha256;
    const bool links = older.links != newer.links;
    const bool statusOnly = older.ctimeNs != newer.ctimeNs && !type && !sizeMoved && !dateMoved && !modeMoved &&
                            !ownerMoved && !target && !content && !links;

    // Content one side could not read is no change, and no sameness either, where both sides were
    // to fingerprint it: a file that merely entered or left the list says nothing.
    const std::string* olderUnread = Unhashed(0, newerRel, older.name);
    const std::string* newerUnread = Unhashed(1, newerRel, newer.name);
    if ((olderUnread || newerUnread) && (older.sha256 || olderUnread) && (newer.sha256 || newerUnread)) {
        path_.assign(folder);
        AppendUpperAscii(path_, older.name);
        std::string reason = olderUnread ? *olderUnread : std::string();
        if (newerUnread) reason += (reason.empty() ? "" : "; ") + *newerUnread;
        context_.report.AddNotCompared(path_, reason);
    }

    const bool size = settings_.sizeChanges && sizeMoved;
    const bool date = settings_.dateChanges && dateMoved;
    // A link's permission bits mean nothing: across a change of type only the type is told.
    const bool mode = settings_.modeChanges && modeMoved && !type;
    const bool owner = settings_.modeChanges && ownerMoved;
    const bool status = settings_.statusChanges && statusOnly;
    if (!size && !date && !mode && !owner && !type && !target && !content && !links && !status) return;

    path_.assign(folder);
    AppendUpperAscii(path_, older.name);
    const Change file{.kind = ChangeKind::Modified, .path = path_, .real = RealPath(true, newerRel, newer.name)};
    std::array<Change, 9> changes;
    std::size_t count = 0;
    const auto add = [&](ChangeField field) -> std::array<std::string, 2>& {
        Change& change = changes[count];
        change = file;
        change.field = field;
        return values_[count++];
    };
    if (size) {
        auto& v = add(ChangeField::Size);
        v = {std::to_string(older.size), std::to_string(newer.size)};
    }
    if (date) {
        auto& v = add(ChangeField::Modified);
        MomentTexts(*dates_, older.mtimeNs, newer.mtimeNs, v[0], v[1]);
    }
    if (mode) add(ChangeField::Permissions) = {PermissionText(older.mode), PermissionText(newer.mode)};
    if (owner)
        add(ChangeField::Owner) = {OwnerText(context_.owners, older.uid, older.gid),
                                   OwnerText(context_.owners, newer.uid, newer.gid)};
    if (type) add(ChangeField::Type) = {std::string(TypeName(older.mode)), std::string(TypeName(newer.mode))};
    if (target) add(ChangeField::Target) = {std::string(*older.target), std::string(*newer.target)};
    if (content) {
        add(ChangeField::Content) = {hexOf(*older.sha256), hexOf(*newer.sha256)};
        changes[count - 1].contentOnly = !sizeMoved && !dateMoved;
    }
    if (links) add(ChangeField::Links) = {std::to_string(older.links), std::to_string(newer.links)};
    if (status) {
        auto& v = add(ChangeField::Status);
        MomentTexts(*dates_, older.ctimeNs, newer.ctimeNs, v[0], v[1]);
    }
    // The values are in place only now: the array of them does not move.
    for (std::size_t i = 0; i < count; ++i) {
        changes[i].oldValue = values_[i][0];
        changes[i].newValue = values_[i][1];
    }
    context_.report.AddModified(std::span<const Change>(changes.data(), count));
}

}  // namespace

CompareOutcome MergeSnapshots(FactsInput& older, FactsInput& newer, ResultWriter& writer, const MergeContext& context) {
    return MergeWhole(older, newer, context, [&](NotCompared& notCompared, const MergeContext& held) {
        RealFiles files(writer, held, older.Records(), newer.Records());
        FolderWalk<RealFiles> walk(files, held, notCompared);
        return walk.Run(older, newer);
    });
}

}  // namespace quorin
