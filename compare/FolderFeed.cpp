#include "compare/FolderFeed.h"

namespace quorin {

namespace {

// Enough read-ahead to keep both threads busy; a folder larger than this still comes whole.
constexpr std::size_t kReadyRows = 16 * 1024;
constexpr std::size_t kReadySlots = 16;
// A slot keeps its buffers for the next folder only up to this size, so that slots which once held
// a large folder don't add up.
constexpr std::size_t kKeptRows = 2048;

}  // namespace

FolderFeed::FolderFeed(SnapshotReader& reader, FolderScan& folders)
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
            status = folders_.Read(slot->folder, slot->files);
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
        if (current_->files.capacity() > kKeptRows) current_->files.Release();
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
