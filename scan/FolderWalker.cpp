#include "scan/FolderWalker.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "store/Collation.h"

namespace quorin {

namespace {

constexpr int kFilesPerYield = 500;

// `folder` as a path under `root` in the walk's real form (names joined by "/", "" for the root
// itself), or nothing when it lies elsewhere. Links in either are resolved first, as the walk
// never follows one.
std::optional<std::string> RealUnder(const std::filesystem::path& root, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path own = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path rel = own.lexically_relative(base);
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    if (rel == ".") return std::string();
    std::string real = rel.generic_string();
    while (!real.empty() && real.back() == '/') real.pop_back();
    return real;
}

}  // namespace

FolderWalker::FolderWalker(WalkSink& sink, const ScanExclusion& exclusion, const WorkContext& work,
                           ScanCounters* counters)
    : sink_(sink), exclusion_(exclusion), work_(work), counters_(counters) {}

Result<WalkEnd> FolderWalker::ScanFolder(FolderListing& listing, const std::filesystem::path& root,
                                         std::string_view drivePath) {
    stored_.assign(drivePath);
    stored_ += '\\';
    shown_ = stored_;
    real_.clear();
    levels_.clear();
    ownReal_.clear();
    for (const std::filesystem::path& own : exclusion_.ownFolders)
        if (std::optional<std::string> real = RealUnder(root, own)) ownReal_.push_back(std::move(*real));

    // What the do-not-scan list leaves out is recorded whether or not the walk meets it: the
    // comparison must not take a folder missing for that reason as deleted.
    for (const std::string& put : exclusion_.InForce(drivePath))
        if (!sink_.AddExcluded(put)) return sink_.Failure();
    if (exclusion_.Excludes(stored_)) return WalkEnd::Completed;
    if (isOwn()) {  // the drive is mounted right at one of the program's own folders
        if (!sink_.AddExcluded(stored_)) return sink_.Failure();
        return WalkEnd::Completed;
    }

    Result<std::unique_ptr<Folder>> opened = listing.OpenRoot(root);
    if (!opened) return opened.status();
    if (!enter(std::move(*opened), stored_.size(), shown_.size(), 0)) return sink_.Failure();

    // A loop over an explicit stack rather than recursion: a deep tree must not exhaust the stack.
    FolderEntry entry;
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (!level.listed) {
            if (!level.folder->Next(entry)) {
                level.listed = true;
                level.sortSubs();
                // What was listed before the break is kept; the folder counts as not read.
                if (const std::string& reason = level.folder->BrokenOff(); !reason.empty()) {
                    if (counters_) ++counters_->unread;
                    if (!sink_.AddUnread(stored_, reason)) return sink_.Failure();
                }
            } else if (entry.isFolder) {
                level.addSub(entry.name);
            } else if (!addFile(level, entry)) {
                return sink_.Failure();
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
        const std::size_t storedBase = stored_.size(), shownBase = shown_.size(), realBase = real_.size();
        AppendUpperAscii(stored_, name);
        stored_ += '\\';
        shown_.append(name);
        shown_ += '\\';
        if (!real_.empty()) real_ += '/';
        real_.append(name);
        const auto back = [&] {
            stored_.resize(storedBase);
            shown_.resize(shownBase);
            real_.resize(realBase);
        };
        if (exclusion_.Excludes(stored_)) {
            back();
            continue;
        }
        if (isOwn()) {
            const bool recorded = sink_.AddExcluded(stored_);
            back();
            if (!recorded) return sink_.Failure();
            continue;
        }
        Result<OpenedFolder> sub = level.folder->OpenSub(name);
        if (!sub) return Status::Fail(sub.code(), "Can't read folder " + shown_ + ": " + sub.message());
        if (!sub->folder) {
            // Another mount is a drive of its own, and a name that is no longer a folder has
            // nothing to list; any other refusal is a folder whose files the SnapShot lacks.
            const bool recorded = sub->unread.empty() || sink_.AddUnread(stored_, sub->unread);
            if (!sub->unread.empty() && counters_) ++counters_->unread;
            back();
            if (!recorded) return sink_.Failure();
            continue;
        }
        // `level` and `name` are stale from here
        if (!enter(std::move(sub->folder), storedBase, shownBase, realBase)) return sink_.Failure();
    }
    return WalkEnd::Completed;
}

bool FolderWalker::enter(std::unique_ptr<Folder> folder, std::size_t storedBase, std::size_t shownBase,
                         std::size_t realBase) {
    levels_.emplace_back(std::move(folder), storedBase, shownBase, realBase);
    if (counters_) ++counters_->folders;
    return sink_.AddFolder(stored_, real_);
}

bool FolderWalker::isOwn() const { return std::find(ownReal_.begin(), ownReal_.end(), real_) != ownReal_.end(); }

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
    return sink_.Add(stored_, fileName_, entry.size, entry.modified,
                     FileDetail{entry.name, entry.mode, entry.uid, entry.gid});
}

void FolderWalker::leave() {
    const Level& level = levels_.back();
    stored_.resize(level.storedBase);
    shown_.resize(level.shownBase);
    real_.resize(level.realBase);
    levels_.pop_back();
    statusShown_ = false;
}

}  // namespace quorin
