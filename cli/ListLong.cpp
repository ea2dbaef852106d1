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

}  // namespace

std::string LongListLine(const SnapshotStore& store, char letter, const SnapshotEntry& entry, Status& problem) {
    problem = Status::Ok();
    const auto path = store.SnapshotPath(letter, entry.displayName);
    std::string files = "?", folders = "?", size = "?";
    auto reader = SnapshotReader::Open(path, entry.displayName);
    if (reader) {
        files = countText((*reader)->FileCount(), problem);
        folders = countText((*reader)->FolderCount(), problem);
    } else {
        problem = reader.status();
    }
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (!ec) size = std::to_string(bytes);
    return VisibleText(entry.displayName) + '\t' + files + '\t' + folders + '\t' + size + '\t' +
           VisibleText(entry.comment);
}

}  // namespace quorin::cli
