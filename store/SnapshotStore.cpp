#include "store/SnapshotStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/DateTimeText.h"
#include "platform/linux/AtomicFile.h"
#include "platform/linux/FileHead.h"
#include "platform/linux/FileLock.h"
#include "store/SnapName.h"
#include "store/SnapshotOrder.h"

namespace quorin {

namespace {

constexpr std::string_view kSnapshotExt = ".mdb";

bool isVisibleSnapshot(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    const std::string name = entry.path().filename().string();
    // Hidden files (a leading dot) and anything but a plain file are not SnapShots.
    return name.size() > kSnapshotExt.size() && name.front() != '.' &&
           name.compare(name.size() - kSnapshotExt.size(), kSnapshotExt.size(), kSnapshotExt) == 0 &&
           entry.is_regular_file(ec);
}

}  // namespace

SnapshotStore::SnapshotStore(std::filesystem::path dataFolder) : data_(std::move(dataFolder)) {}

std::filesystem::path SnapshotStore::DriveFolder(char letter) const { return data_ / std::string(1, letter); }

Status SnapshotStore::EnsureDriveFolder(char letter) const {
    std::error_code ec;
    std::filesystem::create_directories(DriveFolder(letter), ec);
    if (ec)
        return Status::Fail(CodeOf(ec), "Can't create folder " + DriveFolder(letter).string() + ": " + ec.message());
    return Status::Ok();
}

std::filesystem::path SnapshotStore::SnapshotPath(char letter, std::string_view displayName) const {
    return DriveFolder(letter) / (EncodeSnapName(displayName) + ".mdb");
}

std::filesystem::path SnapshotStore::CommentPath(char letter, std::string_view displayName) const {
    return DriveFolder(letter) / (EncodeSnapName(displayName) + ".cmt");
}

std::filesystem::path SnapshotStore::ResultPath(char letter) const { return DriveFolder(letter) / "tempcomp.tmp"; }

std::filesystem::path SnapshotStore::LockPath(char letter) const { return DriveFolder(letter) / "drive.lock"; }

std::vector<SnapshotEntry> SnapshotStore::List(char letter) const {
    std::vector<SnapshotEntry> entries;
    if (!EnsureDriveFolder(letter)) return entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(DriveFolder(letter), ec), end; !ec && it != end; it.increment(ec)) {
        if (!isVisibleSnapshot(*it)) continue;
        const std::string name = it->path().filename().string();
        entries.push_back(
            {DecodeSnapName(name.substr(0, name.size() - kSnapshotExt.size())), {}, ReadMadeUtc(it->path())});
    }
    for (SnapshotEntry& e : entries) e.comment = ReadComment(letter, e.displayName);
    if (entries.size() >= 2) SortSnapshots(entries);
    return entries;
}

bool SnapshotStore::HasSnapshots(char letter) const {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(DriveFolder(letter), ec), end; !ec && it != end; it.increment(ec))
        if (isVisibleSnapshot(*it)) return true;
    return false;
}

void SortSnapshots(std::vector<SnapshotEntry>& entries) {
    // Each moment once: reading a name as local time looks the zone's rules up.
    std::vector<std::pair<SnapshotMoment, SnapshotEntry>> keyed;
    keyed.reserve(entries.size());
    for (SnapshotEntry& e : entries) keyed.emplace_back(MomentOf(e.displayName, e.madeUtc), std::move(e));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = std::move(keyed[i].second);
}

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
    if (comment.empty()) {
        std::error_code ec;
        if (!std::filesystem::remove(path, ec) && ec)
            return Status::Fail(CodeOf(ec), "Can't delete " + path.string() + ": " + ec.message());
        return Status::Ok();
    }
    if (comment.size() > kMaxCommentBytes)
        return Status::Fail(StatusCode::BadRequest, "The comment is too long: it may hold at most " +
                                                        std::to_string(kMaxCommentBytes) + " bytes.");
    if (Status made = EnsureDriveFolder(letter); !made) return made;
    return WriteFileAtomically(path, std::string(comment) + "\r\n");
}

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
    const std::uint64_t unique = (std::uint64_t{random()} << 32) ^ random();
    char name[40];
    std::snprintf(name, sizeof name, "tempcomp-%016llx.tmp", static_cast<unsigned long long>(unique));
    return DriveFolder(letter) / name;
}

Status SnapshotStore::RemoveLeftovers(char letter) const {
    const std::filesystem::path shown = ResultPath(letter);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(DriveFolder(letter), ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        std::error_code kind;
        if (file.extension() != ".tmp" || !it->is_regular_file(kind)) continue;
        if (file == shown) {
            auto inUse = FileLock::InUse(file);
            if (!inUse) return inUse.status();
            if (*inUse) continue;
        }
        std::error_code removed;
        if (!std::filesystem::remove(file, removed) && removed)
            return Status::Fail(CodeOf(removed), "Can't delete " + file.string() + ": " + removed.message());
    }
    if (ec) return Status::Fail(CodeOf(ec), "Can't read folder " + DriveFolder(letter).string() + ": " + ec.message());
    return Status::Ok();
}

}  // namespace quorin
