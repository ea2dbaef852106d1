#include "scan/FolderWalker.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <system_error>

#include "store/Collation.h"

namespace quorin {

namespace {

constexpr int kFilesPerYield = 500;
// st_mode's type bits, and those of a symbolic link (the same on every system).
constexpr std::uint32_t kTypeBits = 0170000;
constexpr std::uint32_t kLinkType = 0120000;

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
                           ScanCounters* counters, ReadAheadLimits readAhead, ScanFingerprint fingerprint)
    : sink_(sink),
      exclusion_(exclusion),
      work_(work),
      counters_(counters),
      readAhead_(readAhead),
      fingerprint_(std::move(fingerprint)) {}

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

    const std::vector<std::string> fingerprinted = fingerprint_.InForce(drivePath);
    for (const std::string& put : fingerprinted)
        if (!sink_.AddFingerprinted(put)) return sink_.Failure();

    // A folder the do-not-scan list leaves out is recorded where the walk meets it, so that the
    // comparison never takes it as deleted; an entry for a folder that is not there is no folder
    // left out, and the comparison would list it as not compared on a drive that never had it.
    switch (classify(stored_, real_)) {
        case LeftOut::Excluded:
        case LeftOut::Own:  // the drive is mounted right at one of the program's own folders
            if (!sink_.AddExcluded(stored_)) return sink_.Failure();
            return WalkEnd::Completed;
        case LeftOut::No:
            break;
    }

    ReadAheadHashing hashing;
    if (!fingerprinted.empty()) {
        hashing.covers = [this](std::string_view stored) { return fingerprint_.Covers(stored); };
        if (fingerprint_.prior && !fingerprint_.prior->empty())
            hashing.previous = [prior = fingerprint_.prior.get()](std::string_view rel, const FolderEntry& file) {
                return prior->Find(rel, file);
            };
        // A long file keeps the walk in one folder: its progress still moves, and a stop is heard.
        hashing.keepOn = [this] {
            if (counters_ && ahead_) counters_->hashedBytes = bytesBefore_ + ahead_->BytesHashed();
            work_.doYield();
            statusShown_ = false;
            return !work_.stopRequested();
        };
    }
    ReadAhead ahead(
        readAhead_, drivePath,
        [this](std::string_view stored, std::string_view real) { return classify(stored, real); }, std::move(hashing));
    // The levels refer to the read-ahead's folders: they go first, however the walk ends.
    struct ClearLevels {
        std::vector<Level>& levels;
        const ReadAhead*& ahead;
        ~ClearLevels() {
            levels.clear();
            ahead = nullptr;
        }
    } clearLevels{levels_, ahead_};
    ahead_ = &ahead;
    bytesBefore_ = counters_ ? counters_->hashedBytes : 0;

    Result<ReadAhead::Node*> opened = ahead.Start(listing, root);
    if (!opened) return opened.status();
    if (!enter(*opened, stored_.size(), shown_.size(), 0)) return sink_.Failure();

    // A loop over an explicit stack rather than recursion: a deep tree must not exhaust the stack.
    FolderEntry entry;
    const ContentHash* hash = nullptr;
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (!level.listed) {
            if (ahead.NextFile(level.folder, entry, &hash)) {
                if (!addFile(level, entry, hash)) return sink_.Failure();
                continue;
            }
            if (ahead.Abandoned()) return WalkEnd::Stopped;
            level.listed = true;
            // What was listed before the break, or beside an entry that could not be looked up,
            // is kept; the folder counts as not read, so its missing files are no deletions.
            const std::string& brokenOff = ahead.BrokenOff(level.folder);
            const std::string& reason = brokenOff.empty() ? ahead.LookUpFailure(level.folder) : brokenOff;
            if (!reason.empty()) {
                if (counters_) ++counters_->unread;
                if (!sink_.AddUnread(real_, reason)) return sink_.Failure();
            }
            continue;
        }
        if (!ahead.MoreSubs(level.folder)) {
            leave(ahead);
            continue;
        }
        work_.doYield();
        statusShown_ = false;
        if (work_.stopRequested()) return WalkEnd::Stopped;
        ReadAhead::Sub sub = ahead.TakeSub(level.folder);
        const std::size_t storedBase = stored_.size(), shownBase = shown_.size(), realBase = real_.size();
        AppendUpperAscii(stored_, sub.name);
        stored_ += '\\';
        shown_.append(sub.name);
        shown_ += '\\';
        if (!real_.empty()) real_ += '/';
        real_.append(sub.name);
        const auto back = [&] {
            stored_.resize(storedBase);
            shown_.resize(shownBase);
            real_.resize(realBase);
        };
        if (sub.leftOut != LeftOut::No) {
            const bool recorded = sink_.AddExcluded(stored_);
            back();
            if (!recorded) return sink_.Failure();
            continue;
        }
        if (!sub.failure)
            return Status::Fail(sub.failure.code(), "Can't read folder " + shown_ + ": " + sub.failure.message());
        if (!sub.folder) {
            // Another mount is a drive of its own: its mount point is recorded as an empty folder
            // of this one, so that mounting there is no deletion of the folder. A name that is no
            // longer a folder has nothing to list; any other refusal is a folder whose files the
            // SnapShot lacks.
            if (sub.otherMount && counters_) ++counters_->folders;
            const bool recorded = sub.otherMount       ? sink_.AddFolder(real_)
                                  : sub.unread.empty() ? true
                                                       : sink_.AddUnread(real_, sub.unread);
            if (!sub.unread.empty() && counters_) ++counters_->unread;
            back();
            if (!recorded) return sink_.Failure();
            continue;
        }
        // `level` is stale from here
        if (!enter(sub.folder, storedBase, shownBase, realBase)) return sink_.Failure();
    }
    return WalkEnd::Completed;
}

bool FolderWalker::enter(ReadAhead::Node* folder, std::size_t storedBase, std::size_t shownBase, std::size_t realBase) {
    levels_.push_back({folder, storedBase, shownBase, realBase});
    if (counters_) ++counters_->folders;
    return sink_.AddFolder(real_);
}

// Called on the reader threads too: it reads only what stays fixed during the walk.
LeftOut FolderWalker::classify(std::string_view stored, std::string_view real) const {
    if (exclusion_.Excludes(stored)) return LeftOut::Excluded;
    if (std::find(ownReal_.begin(), ownReal_.end(), real) != ownReal_.end()) return LeftOut::Own;
    return LeftOut::No;
}

bool FolderWalker::addFile(Level& level, const FolderEntry& entry, const ContentHash* hash) {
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
    if (counters_) ++counters_->files;
    FileFacts facts;
    facts.name = entry.name;
    facts.size = static_cast<std::int64_t>(entry.size);
    facts.mtimeNs = entry.mtimeNs;
    facts.ctimeNs = entry.ctimeNs;
    facts.mode = entry.mode;
    facts.uid = entry.uid;
    facts.gid = entry.gid;
    facts.ino = entry.ino;
    facts.links = entry.links;
    if ((entry.mode & kTypeBits) == kLinkType) facts.target = entry.target;
    if (!hash) return sink_.AddFile(facts);
    if (hash->hashed()) {
        facts.sha256 = hash->sha256;
        if (counters_ && !hash->reused) {
            ++counters_->hashedFiles;
            if (ahead_) counters_->hashedBytes = bytesBefore_ + ahead_->BytesHashed();
        }
        return sink_.AddFile(facts);
    }
    return sink_.AddFile(facts) && sink_.AddUnhashed(entry.name, hash->failure);
}

void FolderWalker::leave(ReadAhead& ahead) {
    const Level& level = levels_.back();
    stored_.resize(level.storedBase);
    shown_.resize(level.shownBase);
    real_.resize(level.realBase);
    ahead.Leave(level.folder);
    levels_.pop_back();
    statusShown_ = false;
}

}  // namespace quorin
