/*
 * Maps a drive letter and a display name to the files a SnapShot store keeps, and lists, deletes,
 * comments on, reserves and cleans up those files. Every path comes from DriveFolder or
 * resultFolder, and the results folder falls back to the data folder when none is given. Folders
 * are created and then trust-checked before a listing or a write. Private comparison results are
 * coordinated through results.lock: a run that gets the lock alone first deletes dead
 * tempcomp-*.tmp files, then holds the lock shared. RemoveLeftovers sweeps the drive folder's .tmp
 * files, sparing the report's result while it is in use.
 */
#include "store/SnapshotStore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/DateTimeText.h"
#include "platform/FileHead.h"
#include "platform/FileLock.h"
#include "platform/FolderTrust.h"
#include "store/SnapName.h"
#include "store/SnapshotOrder.h"

namespace quorin {

namespace {

constexpr std::string_view kSnapshotExt = ".mdb";

// The name tests run first, so is_regular_file is only asked of names that match. The length test
// rejects a bare ".mdb": "a.mdb" (5 > 4) passes. The error_code overload gives false instead of
// throwing, so an entry that can't be examined is skipped.
bool isVisibleSnapshot(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    const std::string name = entry.path().filename().string();
    // Hidden files (a leading dot) and anything but a plain file are not SnapShots.
    return name.size() > kSnapshotExt.size() && name.front() != '.' &&
           name.compare(name.size() - kSnapshotExt.size(), kSnapshotExt.size(), kSnapshotExt) == 0 &&
           entry.is_regular_file(ec);
}

}  // namespace

// results_ may read data_ in its initializer only because data_ is declared first and so is
// initialized first.
SnapshotStore::SnapshotStore(std::filesystem::path dataFolder, std::filesystem::path resultFolder)
    : data_(std::move(dataFolder)), results_(resultFolder.empty() ? data_ : std::move(resultFolder)) {}

// A single-letter folder: 'C' gives data_/C.
std::filesystem::path SnapshotStore::DriveFolder(char letter) const { return data_ / std::string(1, letter); }

std::filesystem::path SnapshotStore::resultFolder(char letter) const { return results_ / std::string(1, letter); }

// The trust check runs even when the folder already existed, so a pre-existing folder that others
// can write still fails.
Status SnapshotStore::EnsureDriveFolder(char letter) const {
    if (Status made = MakeFolders(DriveFolder(letter), kFolderReadableByAll); !made) return made;
    return CheckDriveFolder(letter);
}

// The parent is checked before the drive folder, and the first failure is returned.
Status SnapshotStore::CheckDriveFolder(char letter) const {
    if (Status data = CheckFolderTrusted(data_); !data) return data;
    return CheckFolderTrusted(DriveFolder(letter));
}

// With separate results, the drive's results folder is made private, then both results_ and
// results_/<letter> are checked.
Status SnapshotStore::EnsureResultFolder(char letter) const {
    if (results_ == data_) return EnsureDriveFolder(letter);
    if (Status made = MakeFolders(resultFolder(letter), kFolderPrivate); !made) return made;
    if (Status results = CheckFolderTrusted(results_); !results) return results;
    return CheckFolderTrusted(resultFolder(letter));
}

// The .cmt shares this encoded stem, so Delete and ReadComment find a SnapShot's comment by the
// same display name.
std::filesystem::path SnapshotStore::SnapshotPath(char letter, std::string_view displayName) const {
    return DriveFolder(letter) / (EncodeSnapName(displayName) + ".mdb");
}

std::filesystem::path SnapshotStore::CommentPath(char letter, std::string_view displayName) const {
    return DriveFolder(letter) / (EncodeSnapName(displayName) + ".cmt");
}

std::filesystem::path SnapshotStore::ResultPath(char letter) const { return resultFolder(letter) / "tempcomp.tmp"; }

std::filesystem::path SnapshotStore::LockPath(char letter) const { return DriveFolder(letter) / "drive.lock"; }

// Listing creates and checks the folder first. Each name's extension is cut before decoding, and
// the moment is read from the file itself.
Result<std::vector<SnapshotEntry>> SnapshotStore::List(char letter) const {
    std::vector<SnapshotEntry> entries;
    if (Status ready = EnsureDriveFolder(letter); !ready) return ready;
    std::error_code ec;
    std::filesystem::directory_iterator it(DriveFolder(letter), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!isVisibleSnapshot(*it)) continue;
        const std::string name = it->path().filename().string();
        entries.push_back(
            {DecodeSnapName(name.substr(0, name.size() - kSnapshotExt.size())), {}, ReadMadeUtc(it->path())});
    }
    // An error while opening or stepping the folder ends the loop and fails the whole listing,
    // dropping the entries gathered so far.
    if (ec) return Status::Fail(CodeOf(ec), "Can't read folder " + DriveFolder(letter).string() + ": " + ec.message());
    // Comments are read only after the directory walk has finished.
    for (SnapshotEntry& e : entries) e.comment = ReadComment(letter, e.displayName);
    if (entries.size() >= 2) SortSnapshots(entries);
    return entries;
}

// An unreadable or missing folder simply yields false; nothing is created or trust-checked here.
bool SnapshotStore::HasSnapshots(char letter) const {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(DriveFolder(letter), ec), end; !ec && it != end; it.increment(ec))
        if (isVisibleSnapshot(*it)) return true;
    return false;
}

// Pairing each entry with its moment computes MomentOf once per entry instead of once per
// comparison. stable_sort keeps equal moments in listing order.
void SortSnapshots(std::vector<SnapshotEntry>& entries) {
    // Each moment once: reading a name as local time looks the zone's rules up.
    std::vector<std::pair<SnapshotMoment, SnapshotEntry>> keyed;
    keyed.reserve(entries.size());
    for (SnapshotEntry& e : entries) keyed.emplace_back(MomentOf(e.displayName, e.madeUtc), std::move(e));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = std::move(keyed[i].second);
}

// remove returns false without an error when the file is absent, so a missing .mdb or .cmt is not
// a failure. If the .mdb can't be removed, the .cmt is left untouched.
Status SnapshotStore::Delete(char letter, std::string_view displayName) const {
    std::error_code ec;
    const auto mdb = SnapshotPath(letter, displayName);
    if (!std::filesystem::remove(mdb, ec) && ec)
        return Status::Fail(CodeOf(ec), "Can't delete " + mdb.string() + ": " + ec.message());
    const auto cmt = CommentPath(letter, displayName);
    if (!std::filesystem::remove(cmt, ec) && ec)
        return Status::Fail(CodeOf(ec), "Can't delete " + cmt.string() + ": " + ec.message());
    return Status::Ok();
}

std::string SnapshotStore::ReadComment(char letter, std::string_view displayName) const {
    // Room for the longest comment and its CR LF.
    std::string line = ReadRegularFileHead(CommentPath(letter, displayName), kMaxCommentBytes + 2);
    if (const auto end = line.find('\n'); end != std::string::npos) line.resize(end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The line can only be longer than the limit when no line end fell within the head.
    if (line.size() > kMaxCommentBytes) {
        // Written by something else: cut at a character boundary rather than inside one.
        std::size_t cut = kMaxCommentBytes;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        line.resize(cut);
    }
    return line;
}

Status SnapshotStore::WriteComment(char letter, std::string_view displayName, std::string_view comment) const {
    const auto path = CommentPath(letter, displayName);
    // Deleting an absent comment file counts as success.
    if (comment.empty()) {
        std::error_code ec;
        if (!std::filesystem::remove(path, ec) && ec)
            return Status::Fail(CodeOf(ec), "Can't delete " + path.string() + ": " + ec.message());
        return Status::Ok();
    }
    // The length is refused before any folder or file is touched.
    if (comment.size() > kMaxCommentBytes)
        return Status::Fail(StatusCode::BadRequest, "The comment is too long: it may hold at most " +
                                                        std::to_string(kMaxCommentBytes) + " bytes.");
    if (Status made = EnsureDriveFolder(letter); !made) return made;
    // The CR LF appended here is what ReadComment strips.
    return WriteFileAtomically(path, std::string(comment) + "\r\n");
}

// The loop ends only with a stem or a failure. Example: if 12:00:00's .mdb exists, or
// CreateNewFile yields false for its .tmp, 12:00:01 is tried next. An exists() error counts as not
// existing, so creating the .tmp decides.
Result<std::string> SnapshotStore::ReserveStem(char letter, std::time_t moment) const {
    for (;; ++moment) {
        const std::string stem = EncodeSnapName(FormatDateTimeText(LocalDateTime(moment)));
        std::error_code ec;
        if (std::filesystem::exists(DriveFolder(letter) / (stem + ".mdb"), ec)) continue;
        auto made = CreateNewFile(DriveFolder(letter) / (stem + ".tmp"));
        if (!made) return made.status();
        if (*made) return stem;
    }
}

std::filesystem::path SnapshotStore::PrivateResultPath(char letter) const {
    std::random_device random;
    // Two draws of random_device form 64 bits. The name is 9 + 16 + 4 = 29 characters plus the
    // terminator, well within name[40].
    const std::uint64_t unique = (std::uint64_t{random()} << 32) ^ random();
    char name[40];
    std::snprintf(name, sizeof name, "tempcomp-%016llx.tmp", static_cast<unsigned long long>(unique));
    return resultFolder(letter) / name;
}

namespace {

constexpr const char* kPrivateResultsLock = "results.lock";
// A run that cleans holds the lock only while it deletes.
constexpr std::chrono::milliseconds kPrivateResultsWait{3000};

bool isPrivateResult(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // A starts-with test. The shared tempcomp.tmp lacks the dash and never matches.
    return name.rfind("tempcomp-", 0) == 0 && file.extension() == ".tmp";
}

// Takes the results folder's lock alone and, holding it, removes the private results there: no
// run uses any, so they are of runs that died before they could delete them. Best effort: a file
// that stays costs room, not a result. Busy while another run holds the lock in any way.
Result<FileLock> lockAloneAndRemoveDead(const std::filesystem::path& folder) {
    // When the exclusive lock can't be had (for example Busy), nothing is deleted. Removal and
    // stat errors are ignored, and non-regular entries are skipped.
    auto alone = FileLock::TryAcquire(folder / kPrivateResultsLock);
    if (!alone) return alone;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!isPrivateResult(it->path()) || !it->is_regular_file(kind)) continue;
        std::error_code removed;
        std::filesystem::remove(it->path(), removed);
    }
    return alone;
}

}  // namespace

Result<FileLock> SnapshotStore::UsePrivateResults(char letter) const {
    if (Status ready = EnsureResultFolder(letter); !ready) return ready;
    const std::filesystem::path lockFile = resultFolder(letter) / kPrivateResultsLock;
    auto alone = lockAloneAndRemoveDead(resultFolder(letter));
    if (alone) {
        // Downgrading after cleaning lets other runs take the lock shared at the same time.
        if (Status shared = alone->Downgrade(); !shared) return shared;
        return alone;
    }
    // Any failure other than Busy is passed on; Busy means others hold the lock, so this run waits
    // for a shared hold.
    if (alone.code() != StatusCode::Busy) return alone.status();
    // Others are comparing: their files stay, and so do those of dead runs until a run is alone.
    auto shared = FileLock::AcquireShared(lockFile, kPrivateResultsWait);
    if (!shared) return shared.status();
    // An empty outcome from AcquireShared is reported as a failure to create the lock file.
    if (!*shared) return Status::Fail(StatusCode::Io, "Can't create " + lockFile.string());
    return std::move(**shared);
}

Status SnapshotStore::RemoveLeftovers(char letter) const {
    // Cleaning private results runs only for a separate results folder that passes the trust
    // check; a Busy lock or a failed check just skips it.
    if (results_ != data_ && CheckFolderTrusted(resultFolder(letter)))
        (void)lockAloneAndRemoveDead(resultFolder(letter));
    const std::filesystem::path shown = DriveFolder(letter) / "tempcomp.tmp";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(DriveFolder(letter), ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        std::error_code kind;
        // When results share the data folder, the private tempcomp-*.tmp files lie here too and
        // are deleted as ordinary .tmp files.
        if (file.extension() != ".tmp" || !it->is_regular_file(kind)) continue;
        // Only the report's tempcomp.tmp is spared, and only while FileLock::InUse reports it in
        // use.
        if (file == shown) {
            auto inUse = FileLock::InUse(file);
            if (!inUse) return inUse.status();
            if (*inUse) continue;
        }
        std::error_code removed;
        // A file already gone is not an error; any other failure stops the sweep.
        if (!std::filesystem::remove(file, removed) && removed)
            return Status::Fail(CodeOf(removed), "Can't delete " + file.string() + ": " + removed.message());
    }
    // An iteration error is reported after the loop; files already deleted stay deleted.
    if (ec) return Status::Fail(CodeOf(ec), "Can't read folder " + DriveFolder(letter).string() + ": " + ec.message());
    return Status::Ok();
}

}  // namespace quorin
