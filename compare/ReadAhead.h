#pragma once
// The hand-over between a thread that reads a SnapShot ahead and the merge that takes what it
// read: slots of rows in a bounded queue, so memory grows neither with the size of the SnapShot
// nor with that of its largest folder, and slots given back for their buffers. `Slot` gives
// `std::size_t Rows() const` and `void Trim()` (lets go of buffers too large to keep).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Result.h"

namespace quorin {

template <class Slot>
class ReadAhead {
public:
    // Enough read-ahead to keep both threads busy.
    static constexpr std::size_t kReadyRows = 8 * 1024;
    static constexpr std::size_t kReadySlots = 8;

    // The reader's side.
    std::unique_ptr<Slot> TakeFreeSlot() {
        std::lock_guard lock(mutex_);
        if (free_.empty()) return std::make_unique<Slot>();
        auto slot = std::move(free_.back());
        free_.pop_back();
        return slot;
    }
    void Recycle(std::unique_ptr<Slot> slot) {
        std::lock_guard lock(mutex_);
        GiveBack(std::move(slot));
    }
    // Waits for room; false when the merge is being stopped.
    bool Push(std::unique_ptr<Slot> slot) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stop_ || !Full(); });
        if (stop_) return false;
        readyRows_ += slot->Rows();
        ready_.push_back(std::move(slot));
        lock.unlock();
        changed_.notify_all();
        return true;
    }
    void SetFolderCount(Result<std::int64_t> count) {
        {
            std::lock_guard lock(mutex_);
            folderCount_ = std::move(count);
        }
        changed_.notify_all();
    }
    // The reader is done: all was pushed, or `status` tells why not.
    void Finish(const Status& status) {
        {
            std::lock_guard lock(mutex_);
            if (!folderCount_) folderCount_ = Result<std::int64_t>(status);
            failure_ = status;
            done_ = true;
        }
        changed_.notify_all();
    }
    bool Stopping() {
        std::lock_guard lock(mutex_);
        return stop_;
    }

    // The merge's side.
    Result<std::int64_t> FolderCount() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return folderCount_.has_value(); });
        return *folderCount_;
    }
    // Gives back the slots used and takes the next slot; none at the end, or the reader's failure.
    Result<std::unique_ptr<Slot>> Take(std::unique_ptr<Slot> used, std::unique_ptr<Slot> alsoUsed = {}) {
        std::unique_lock lock(mutex_);
        GiveBack(std::move(used));
        GiveBack(std::move(alsoUsed));
        changed_.wait(lock, [this] { return !ready_.empty() || done_; });
        return takeReady(lock);
    }
    // As Take, calling `waiting` without the lock every `every` while nothing is ready: a false
    // from it ends the wait with the code Stopped.
    template <class Waiting>
    Result<std::unique_ptr<Slot>> Take(std::unique_ptr<Slot> used, std::chrono::milliseconds every, Waiting&& waiting) {
        std::unique_lock lock(mutex_);
        GiveBack(std::move(used));
        while (!changed_.wait_for(lock, every, [this] { return !ready_.empty() || done_; })) {
            lock.unlock();
            const bool going = waiting();
            lock.lock();
            if (!going) return Status::Stopped();
        }
        return takeReady(lock);
    }
    // Waits for the reader to finish; its failure, if any.
    Status Done() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return done_; });
        return failure_;
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
    }

private:
    // Locked, once a slot is ready or the reader is done: the next slot, or none at the end.
    Result<std::unique_ptr<Slot>> takeReady(std::unique_lock<std::mutex>& lock) {
        if (ready_.empty()) {
            if (!failure_) return failure_;
            return std::unique_ptr<Slot>();
        }
        auto slot = std::move(ready_.front());
        ready_.pop_front();
        readyRows_ -= slot->Rows();
        lock.unlock();
        changed_.notify_all();
        return slot;
    }

    bool Full() const { return !ready_.empty() && (readyRows_ >= kReadyRows || ready_.size() >= kReadySlots); }
    // Under the lock.
    void GiveBack(std::unique_ptr<Slot> slot) {
        if (!slot) return;
        slot->Trim();
        free_.push_back(std::move(slot));
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Slot>> ready_;
    std::vector<std::unique_ptr<Slot>> free_;
    std::size_t readyRows_ = 0;
    std::optional<Result<std::int64_t>> folderCount_;
    bool done_ = false;
    bool stop_ = false;
    Status failure_ = Status::Ok();
};

}  // namespace quorin
