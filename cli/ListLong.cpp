/*
 * Builds the lines of `list --long` and sums the bytes of a drive's folder in the store. The
 * caller passes one LongListTotal to each LongListLine and then to LongListTotalLine. Each line
 * opens its SnapShot for the counts, reads the file's size, and adds both to the total.
 */
#include "cli/ListLong.h"
#include "platform/VisibleText.h"

#include <system_error>

#include "store/SnapshotReader.h"

namespace quorin::cli {

namespace {

std::string countText(Result<std::int64_t> count, Status& problem) {
    if (count) return std::to_string(*count);
    if (problem) problem = count.status();
    return "?";
}

template <typename T>
std::string sumText(const std::optional<T>& sum) {
    return sum ? std::to_string(*sum) : "?";
}

}  // namespace

std::string LongListLine(const SnapshotStore& store, char letter, const SnapshotEntry& entry, Status& problem,
                         LongListTotal& total) {
    // Reset first, so a problem from the previous SnapShot is not reported again; countText then
    // keeps only this line's first failure.
    problem = Status::Ok();
    ++total.snapshots;
    const auto path = store.SnapshotPath(letter, entry.displayName);
    std::string files = "?", folders = "?", size = "?";
    auto reader = SnapshotReader::Open(path, entry.displayName);
    if (reader) {
        Result<std::int64_t> fileCount = (*reader)->FileCount();
        if (fileCount && total.files) *total.files += *fileCount;
        // Once a count fails, total.files stays empty, so later lines add nothing to it and the
        // total shows "?".
        if (!fileCount) total.files.reset();
        files = countText(fileCount, problem);
        folders = countText((*reader)->FolderCount(), problem);
    } else {
        // An unreadable SnapShot leaves files and folders as "?", but its size is still read
        // below.
        problem = reader.status();
        total.files.reset();
    }
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (!ec) size = std::to_string(bytes);
    if (!ec && total.bytes) *total.bytes += bytes;
    if (ec) total.bytes.reset();
    return VisibleText(entry.displayName) + '\t' + files + '\t' + folders + '\t' + size + '\t' +
           VisibleText(entry.comment);
}

std::string LongListTotalLine(const LongListTotal& total) {
    return "Total: " + std::to_string(total.snapshots) + (total.snapshots == 1 ? " SnapShot, " : " SnapShots, ") +
           sumText(total.files) + " files, " + sumText(total.bytes) + " bytes";
}

Result<std::uintmax_t> DriveFolderBytes(const SnapshotStore& store, char letter) {
    const std::filesystem::path folder = store.DriveFolder(letter);
    std::error_code ec;
    // A missing folder, or one whose check fails, counts as 0 bytes rather than an error.
    if (!std::filesystem::is_directory(folder, ec)) return std::uintmax_t{0};
    std::uintmax_t bytes = 0;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // A link is counted as itself, never as what it points at.
        std::error_code statError;
        if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
        const std::uintmax_t size = it->file_size(statError);
        // A file whose size can't be read is left out; only a failure to list the folder fails the
        // call.
        if (!statError) bytes += size;
    }
    if (ec) return Status::Fail(CodeOf(ec), "Can't read folder " + folder.string() + ": " + ec.message());
    return bytes;
}

}  // namespace quorin::cli
