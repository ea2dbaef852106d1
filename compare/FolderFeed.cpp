#include "compare/FolderFeed.h"

#include "platform/Sqlite.h"

namespace quorin {

namespace {

// A folder of up to this many files is read whole and sorted in memory; a larger one is read in
// chunks, sorted by the database.
constexpr std::size_t kWholeFolderRows = 8 * 1024;
constexpr std::size_t kChunkRows = 2 * 1024;
// Enough read-ahead to keep both threads busy.
constexpr std::size_t kReadyRows = 8 * 1024;
constexpr std::size_t kReadySlots = 8;
// A slot keeps its buffers for the next folder only up to this size, so that slots which once held
// a large folder don't add up.
constexpr std::size_t kKeptRows = kChunkRows;

}  // namespace

FolderFeed::FolderFeed(OpenedSnapshot& snapshot)
    : reader_(snapshot.Rows()),
      records_{snapshot.DisplayName(), snapshot.Made(), snapshot.Unread(), snapshot.Excluded()},
      thread_([this] { Read(); }) {}

FolderFeed::~FolderFeed() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool FolderFeed::Full() const { return !ready_.empty() && (readyRows_ >= kReadyRows || ready_.size() >= kReadySlots); }

std::unique_ptr<FolderFeed::Slot> FolderFeed::TakeFreeSlot() {
    std::lock_guard lock(mutex_);
    if (free_.empty()) return std::make_unique<Slot>();
    auto slot = std::move(free_.back());
    free_.pop_back();
    return slot;
}

// False when the feed is being stopped.
bool FolderFeed::Push(std::unique_ptr<Slot> slot) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || !Full(); });
    if (stop_) return false;
    readyRows_ += slot->files.size();
    ready_.push_back(std::move(slot));
    lock.unlock();
    changed_.notify_all();
    return true;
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
        if (!Push(std::move(slot)) || !more) return Status::Ok();
        slot = TakeFreeSlot();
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
        {
            std::lock_guard lock(mutex_);
            folderCount_ = std::move(count);
        }
        changed_.notify_all();
        // The count read the index already; the pass needs what it learned about the table's order.
        FolderScan* folders = nullptr;
        if (status) {
            auto started = reader_.Folders();
            status = started.status();
            if (started) folders = *started;
        }
        while (status && !folders->AtEnd()) {
            auto slot = TakeFreeSlot();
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
            } else if (!Push(std::move(slot))) {
                return;
            }
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
    } catch (const sqlite::Error& e) {
        status = Status::Fail(e.status(), std::string("Can't read ") + reader_.what() + ": " + e.what());
    } catch (const std::exception& e) {
        status = Status::Fail(StatusCode::Failed, std::string("Can't read ") + reader_.what() + ": " + e.what());
    }
    {
        std::lock_guard lock(mutex_);
        if (!folderCount_) folderCount_ = Result<std::int64_t>(status);
        failure_ = status;
        done_ = true;
    }
    changed_.notify_all();
}

Result<std::int64_t> FolderFeed::FolderCount() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return folderCount_.has_value(); });
    return *folderCount_;
}

// Under the lock.
void FolderFeed::GiveBack(std::unique_ptr<Slot> slot) {
    if (!slot) return;
    if (slot->files.capacity() > kKeptRows) slot->files.Release();
    free_.push_back(std::move(slot));
}

// Takes the next slot read, or none at the end. The slot in hand is kept while the next one holds
// more files of its folder, so the last file read from it stays valid one step longer.
Status FolderFeed::Pull() {
    std::unique_lock lock(mutex_);
    GiveBack(std::move(previous_));
    if (current_ && current_->continues)
        previous_ = std::move(current_);
    else
        GiveBack(std::move(current_));
    changed_.wait(lock, [this] { return !ready_.empty() || done_; });
    if (ready_.empty()) return failure_;
    current_ = std::move(ready_.front());
    ready_.pop_front();
    readyRows_ -= current_->files.size();
    lock.unlock();
    changed_.notify_all();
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
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return done_; });
        if (!failure_) return failure_;
    }
    return reader_.CheckDigest();
}

Status FolderFeed::NextFile() {
    if (++index_ < current_->files.size() || !current_->continues) return Status::Ok();
    return Pull();
}

}  // namespace quorin
