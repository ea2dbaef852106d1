#include "compare/FolderFeed.h"

#include "platform/Sqlite.h"

namespace quorin {

namespace {

// A folder of up to this many files is read whole and sorted in memory; a larger one is read in
// chunks, sorted by the database.
constexpr std::size_t kWholeFolderRows = 8 * 1024;
constexpr std::size_t kChunkRows = 2 * 1024;
// A slot keeps its buffers for the next folder only up to this size, so that slots which once held
// a large folder don't add up.
constexpr std::size_t kKeptRows = kChunkRows;

}  // namespace

FolderFeed::FolderFeed(OpenedSnapshot& snapshot)
    : reader_(snapshot.Rows()),
      records_{snapshot.DisplayName(), snapshot.Made(), snapshot.Unread(), snapshot.Excluded()},
      thread_([this] { Read(); }) {}

FolderFeed::~FolderFeed() {
    queue_.Stop();
    thread_.join();
}

void FolderFeed::Slot::Trim() {
    if (files.capacity() > kKeptRows) files.Release();
}

Status FolderFeed::ReadLargeFolder(std::unique_ptr<Slot> slot) {
    auto chunks = reader_.LargeFolder(slot->folder);
    if (!chunks) return chunks.status();
    const std::string folder = slot->folder;
    const std::size_t fileCount = slot->fileCount;
    const std::optional<std::string> real = slot->real;
    for (;;) {
        if (Status read = (*chunks)->Read(slot->files, kChunkRows); !read) return read;
        slot->continues = !(*chunks)->AtEnd();
        const bool more = slot->continues;
        if (!queue_.Push(std::move(slot)) || !more) return Status::Ok();
        slot = queue_.TakeFreeSlot();
        slot->folder = folder;
        slot->fileCount = fileCount;
        slot->real = real;
    }
}

void FolderFeed::Read() {
    Status status = Status::Ok();
    try {
        auto count = reader_.FolderCount();
        status = count.status();
        queue_.SetFolderCount(std::move(count));
        // The count read the index already; the pass needs what it learned about the table's order.
        FolderScan* folders = nullptr;
        if (status) {
            auto started = reader_.Folders();
            status = started.status();
            if (started) folders = *started;
        }
        while (status && !folders->AtEnd()) {
            auto slot = queue_.TakeFreeSlot();
            status = folders->Read(slot->folder, slot->files, kWholeFolderRows, slot->fileCount);
            slot->continues = false;
            if (!status) break;
            // An older SnapShot has no table of real folders to ask.
            if (reader_.FormatVersion() >= 1) {
                auto real = reader_.RealFolder(slot->folder);
                if (!real) {
                    status = real.status();
                    break;
                }
                slot->real = std::move(*real);
            } else {
                slot->real.reset();
            }
            if (slot->fileCount > kWholeFolderRows) {
                status = ReadLargeFolder(std::move(slot));
            } else if (!queue_.Push(std::move(slot))) {
                return;
            }
            if (queue_.Stopping()) return;
        }
    } catch (const sqlite::Error& e) {
        status = Status::Fail(e.status(), std::string("Can't read ") + reader_.what() + ": " + e.what());
    } catch (const std::exception& e) {
        status = Status::Fail(StatusCode::Failed, std::string("Can't read ") + reader_.what() + ": " + e.what());
    }
    queue_.Finish(status);
}

// Takes the next slot read, or none at the end. The slot in hand is kept while the next one holds
// more files of its folder, so the last file read from it stays valid one step longer.
Status FolderFeed::Pull() {
    std::unique_ptr<Slot> kept;
    if (current_ && current_->continues) kept = std::move(current_);
    auto next = queue_.Take(std::move(previous_), std::move(current_));
    previous_ = std::move(kept);
    if (!next) return next.status();
    current_ = std::move(*next);
    index_ = 0;
    return Status::Ok();
}

Status FolderFeed::Next() {
    while (current_ && current_->continues)
        if (Status pulled = Pull(); !pulled) return pulled;
    if (Status pulled = Pull(); !pulled) return pulled;
    if (current_) {
        folder_ = current_->folder;
        fileCount_ = current_->fileCount;
    }
    return Status::Ok();
}

Status FolderFeed::CheckDigest() {
    if (Status read = queue_.Done(); !read) return read;
    return reader_.CheckDigest();
}

Status FolderFeed::NextFile() {
    if (++index_ < current_->files.size() || !current_->continues) return Status::Ok();
    return Pull();
}

}  // namespace quorin
