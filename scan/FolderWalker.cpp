#include "scan/FolderWalker.h"

#include <algorithm>

#include "store/Collation.h"

namespace quorin {

namespace {

constexpr int kFilesPerYield = 500;

}  // namespace

FolderWalker::FolderWalker(SnapshotWriter& rows, const ScanExclusion& exclusion, const WorkContext& work,
                           ScanCounters* counters)
    : rows_(rows), exclusion_(exclusion), work_(work), counters_(counters) {}

Result<WalkEnd> FolderWalker::ScanFolder(FolderListing& listing, const std::filesystem::path& root,
                                         std::string_view drivePath) {
    stored_.assign(drivePath);
    stored_ += '\\';
    shown_ = stored_;
    levels_.clear();
    if (exclusion_.Excludes(stored_)) return WalkEnd::Completed;
    Result<std::unique_ptr<Folder>> opened = listing.OpenRoot(root);
    if (!opened) return opened.status();
    levels_.emplace_back(std::move(*opened), stored_.size(), shown_.size());
    if (counters_) ++counters_->folders;

    // A loop over an explicit stack rather than recursion: a deep tree must not exhaust the stack.
    FolderEntry entry;
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (!level.listed) {
            if (!level.folder->Next(entry)) {
                level.listed = true;
                level.sortSubs();
            } else if (entry.isFolder) {
                level.addSub(entry.name);
            } else if (!addFile(level, entry)) {
                Status failed = rows_.Finish(MadeRecord{});  // tells why the database failed
                if (failed) failed = Status::Fail("The SnapShot's database failed");
                return failed;
            }
            continue;
        }
        if (level.nextSub == level.subs.size()) {
            leave();
            continue;
        }
        const std::string_view name = level.sub(level.nextSub++);
        work_.doYield();
        statusShown_ = false;
        if (work_.stopRequested()) {
            levels_.clear();
            return WalkEnd::Stopped;
        }
        const std::size_t storedBase = stored_.size(), shownBase = shown_.size();
        AppendUpperAscii(stored_, name);
        stored_ += '\\';
        shown_.append(name);
        shown_ += '\\';
        if (exclusion_.Excludes(stored_)) {
            stored_.resize(storedBase);
            shown_.resize(shownBase);
            continue;
        }
        Result<std::unique_ptr<Folder>> sub = level.folder->OpenSub(name);
        if (!sub) return Status::Fail(sub.code(), "Can't read folder " + shown_ + ": " + sub.message());
        if (!*sub) {  // unreadable, vanished or another file system: passed over
            stored_.resize(storedBase);
            shown_.resize(shownBase);
            continue;
        }
        levels_.emplace_back(std::move(*sub), storedBase, shownBase);  // `level` and `name` are stale from here
        if (counters_) ++counters_->folders;
    }
    return WalkEnd::Completed;
}

void FolderWalker::Level::addSub(std::string_view name) {
    subs.push_back({static_cast<std::uint32_t>(subNames.size()), static_cast<std::uint32_t>(name.size())});
    subNames.append(name);
    subNames += '\\';
}

// Every row below a subfolder starts with the parent's Put, the subfolder's upper-cased name and
// "\", so subfolders walked in NOCASE order of name + "\" give rows in ascending Put. Upper-casing
// changes nothing under NOCASE, so the listed name serves. Where that fails (names equal but for
// case, a name holding "\") the index is still right, only slower to build.
void FolderWalker::Level::sortSubs() {
    std::stable_sort(subs.begin(), subs.end(), [this](const Sub& a, const Sub& b) {
        return NoCaseCompare({subNames.data() + a.at, a.size + 1}, {subNames.data() + b.at, b.size + 1}) < 0;
    });
}

bool FolderWalker::addFile(Level& level, const FolderEntry& entry) {
    if (++level.filesSinceYield == kFilesPerYield) {
        level.filesSinceYield = 0;
        work_.doYield();
        statusShown_ = false;
    }
    // The status line shows the folder for every file; it changes only per folder or after a
    // yield (when something else may have written there), so it is set only then.
    if (!statusShown_) {
        if (work_.status) work_.status(shown_);
        statusShown_ = true;
    }
    fileName_.clear();
    AppendUpperAscii(fileName_, entry.name);
    if (counters_) ++counters_->files;
    return rows_.Add(stored_, fileName_, entry.size, entry.modified, FileDetail{entry.name});
}

void FolderWalker::leave() {
    stored_.resize(levels_.back().storedBase);
    shown_.resize(levels_.back().shownBase);
    levels_.pop_back();
    statusShown_ = false;
}

}  // namespace quorin
