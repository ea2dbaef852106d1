#include "compare/FolderFeed.h"

namespace quorin {

namespace {

// Enough read-ahead to keep both threads busy; a folder larger than this still comes whole.
constexpr std::size_t kReadyRows = 32 * 1024;
constexpr std::size_t kReadySlots = 64;

}  // namespace

FolderFeed::FolderFeed(SnapshotReader& reader, SnapshotCursor& folders)
    : reader_(reader), folders_(folders), thread_([this] { Read(); }) {}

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
        while (status && !folders_.AtEnd()) {
            auto slot = TakeFreeSlot();
            slot->folder.assign(folders_.Text(0));
            status = reader_.ReadFolder(slot->folder, slot->files);
            if (status) status = folders_.Next();
            if (!status) break;
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || !Full(); });
            if (stop_) return;
            readyRows_ += slot->files.size();
            ready_.push_back(std::move(slot));
            lock.unlock();
            changed_.notify_all();
        }
    } catch (const std::exception& e) {
        status = Status::Fail(std::string("Can't read ") + reader_.what() + ": " + e.what());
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

Status FolderFeed::Next() {
    std::unique_lock lock(mutex_);
    if (current_) {
        // A slot that held a huge folder gives its memory back instead of keeping it for small ones.
        if (current_->files.size() > kReadyRows) current_->files.Release();
        free_.push_back(std::move(current_));
    }
    changed_.wait(lock, [this] { return !ready_.empty() || done_; });
    if (!ready_.empty()) {
        current_ = std::move(ready_.front());
        ready_.pop_front();
        readyRows_ -= current_->files.size();
        lock.unlock();
        changed_.notify_all();
        return Status::Ok();
    }
    return failure_;
}

}  // namespace quorin
