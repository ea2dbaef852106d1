#pragma once
// The SnapShot writers' hand-over: the caller fills a batch of rows while a database thread inserts
// the batches before it, behind a short queue, so the walk rarely waits for SQLite. Every few
// batches the pages written so far are queued for the disk, so the flush before the ".mdb" name
// has little left to wait for. After a failure the thread hands batches back unread, so the caller
// never waits on a dead writer; the first failure is the one told.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Result.h"
#include "platform/Sqlite.h"

namespace quorin {

template <class Batch>
class BatchPipeline {
public:
    // Runs on the database thread; throws sqlite::Error to fail the pipeline.
    using Insert = std::function<void(const Batch&)>;

    // `path` is the database file the inserts write; `insert` must be callable until Drain or
    // the destructor has stopped the thread.
    BatchPipeline(const std::filesystem::path& path, Insert insert)
        : path_(path), insert_(std::move(insert)), writeBehind_(path) {
        for (int i = 0; i < kBatches; ++i) free_.push_back(std::make_unique<Batch>());
        current_ = takeFree();
        thread_ = std::thread([this] { consume(); });
    }
    ~BatchPipeline() { stopThread(); }
    BatchPipeline(const BatchPipeline&) = delete;
    BatchPipeline& operator=(const BatchPipeline&) = delete;

    // The batch the caller fills.
    Batch& Current() { return *current_; }
    // Hands a full batch over; false once the pipeline has failed.
    bool PassOnIfFull() {
        if (current_->full()) {
            submit(std::move(current_));
            current_ = takeFree();
        }
        return !Failed();
    }
    bool Failed() const { return broken_.load(std::memory_order_relaxed); }
    // Fails the pipeline for a reason of the caller's, unless it has failed already.
    void Fail(StatusCode code, const std::string& reason) {
        std::lock_guard lock(mutex_);
        failLocked(code, reason);
    }
    // Hands the last batch over and waits until every batch is inserted; the failure, if any.
    Status Drain() {
        if (current_ && !current_->empty()) submit(std::move(current_));
        stopThread();
        if (Failed()) return Status::Fail(failureCode_, failure_);
        return Status::Ok();
    }
    // "Can't write the SnapShot PATH: REASON"
    std::string Describe(const std::string& reason) const {
        return "Can't write the SnapShot " + path_.string() + ": " + reason;
    }

private:
    // Some 6 MB of rows between two starts of the write-back.
    static constexpr int kBatchesPerWriteBehind = 4;
    // Batches alive at once: one being filled, the rest queued or being inserted.
    static constexpr int kBatches = 3;

    void failLocked(StatusCode code, const std::string& reason) {
        if (failure_.empty()) {
            failure_ = Describe(reason);
            failureCode_ = code;
        }
        broken_ = true;
    }

    std::unique_ptr<Batch> takeFree() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !free_.empty(); });
        auto batch = std::move(free_.back());
        free_.pop_back();
        batch->clear();
        return batch;
    }

    void submit(std::unique_ptr<Batch> batch) {
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(batch));
        }
        changed_.notify_all();
    }

    void stopThread() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void consume() {
        for (;;) {
            std::unique_ptr<Batch> batch;
            bool broken = false;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return done_ || !ready_.empty(); });
                if (ready_.empty()) return;
                batch = std::move(ready_.front());
                ready_.pop_front();
                broken = !failure_.empty();
            }
            if (!broken) {
                try {
                    insert_(*batch);
                    if (++batchesSinceWriteBehind_ == kBatchesPerWriteBehind) {
                        batchesSinceWriteBehind_ = 0;
                        writeBehind_.Start();
                    }
                } catch (const sqlite::Error& e) {
                    std::lock_guard lock(mutex_);
                    failLocked(e.status(), e.what());
                }
            }
            {
                std::lock_guard lock(mutex_);
                free_.push_back(std::move(batch));
            }
            changed_.notify_all();
        }
    }

    std::filesystem::path path_;
    Insert insert_;
    WriteBehind writeBehind_;  // database thread
    int batchesSinceWriteBehind_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Batch>> free_;
    std::deque<std::unique_ptr<Batch>> ready_;
    std::unique_ptr<Batch> current_;  // the caller's
    bool done_ = false;
    std::string failure_;
    StatusCode failureCode_ = StatusCode::Failed;
    std::atomic<bool> broken_{false};
    std::thread thread_;  // last, so it starts after everything it uses
};

}  // namespace quorin
