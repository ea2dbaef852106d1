#include "scan/FolderWalker.h"

#include "store/Collation.h"

namespace quorin {

namespace {

constexpr int kFilesPerYield = 500;

}  // namespace

FolderWalker::FolderWalker(SnapshotWriter& rows, const ScanExclusion& exclusion, const WorkContext& work,
                           ScanCounters* counters)
    : rows_(rows), exclusion_(exclusion), work_(work), counters_(counters) {}

Result<std::string> FolderWalker::ScanFolder(FolderListing& listing, const std::filesystem::path& root,
                                             std::string_view drivePath) {
    stored_.assign(drivePath);
    stored_ += '\\';
    shown_ = stored_;
    levels_.clear();
    if (exclusion_.Excludes(stored_)) return std::string();
    Result<std::unique_ptr<Folder>> opened = listing.OpenRoot(root);
    if (!opened) return opened.status();
    levels_.push_back({std::move(*opened), stored_.size(), shown_.size()});
    if (counters_) ++counters_->folders;

    // A loop over an explicit stack rather than recursion: a deep tree must not exhaust the stack.
    FolderEntry entry;
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (!level.folder->Next(entry)) {
            leave();
            continue;
        }
        if (!entry.isFolder) {
            if (!addFile(level, entry)) return rows_.Finish();
            continue;
        }
        work_.doYield();
        statusShown_ = false;
        if (work_.stopRequested()) {
            levels_.clear();
            return std::string(kStopped);
        }
        const std::size_t storedBase = stored_.size(), shownBase = shown_.size();
        AppendUpperAscii(stored_, entry.name);
        stored_ += '\\';
        shown_.append(entry.name);
        shown_ += '\\';
        if (exclusion_.Excludes(stored_)) {
            stored_.resize(storedBase);
            shown_.resize(shownBase);
            continue;
        }
        Result<std::unique_ptr<Folder>> sub = level.folder->OpenSub(entry.name);
        if (!sub) return Status::Fail("Can't read folder " + shown_ + ": " + sub.message());
        if (!*sub) {  // unreadable, vanished or another file system: passed over
            stored_.resize(storedBase);
            shown_.resize(shownBase);
            continue;
        }
        levels_.push_back({std::move(*sub), storedBase, shownBase});  // `level` is stale from here
        if (counters_) ++counters_->folders;
    }
    return std::string();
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
    return rows_.Add(stored_, fileName_, entry.size, entry.modified);
}

void FolderWalker::leave() {
    stored_.resize(levels_.back().storedBase);
    shown_.resize(levels_.back().shownBase);
    levels_.pop_back();
    statusShown_ = false;
}

}  // namespace quorin
