#include "store/SnapshotWriter.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Sqlite.h"
#include "platform/linux/AtomicFile.h"
#include "store/DatabaseFormat.h"
#include "store/RowBatch.h"
#include "store/SnapshotTexts.h"

namespace quorin {

namespace {

constexpr const char* kInsertHead = "INSERT INTO Spisok (Put,FileName,FileSize,FileLastModified) VALUES (?,?,?,?)";
// Rows per statement. Within one statement SQLite keeps its cursors where the last row went, so a
// row that belongs after it in the index is placed without a search from the root.
constexpr int kRowsPerInsert = 128;
// Some 6 MB of rows between two starts of the write-back.
constexpr int kBatchesPerWriteBehind = 4;

std::string insertText(int rows) {
    std::string sql = kInsertHead;
    for (int i = 1; i < rows; ++i) sql += ",(?,?,?,?)";
    return sql + ";";
}
// Batches alive at once: one being filled, the rest queued or being inserted.
constexpr int kBatches = 3;

}  // namespace

class SnapshotWriter::Impl {
public:
    Impl(const std::filesystem::path& path, DateTimeSeparators separators)
        : path_(path), db_(path, sqlite::OpenMode::Create), writeBehind_(path), times_(separators) {
        // The ".tmp" name is what makes an unfinished file harmless, so nothing is journalled or
        // synced until Finish, not even the first write. The page size comes first: set after the
        // other settings, it let the memory grow with the file. Large pages split less often and
        // hold more of a folder's rows, so the index, which grows at its end, costs fewer
        // comparisons and copies per row.
        db_.exec(
            "PRAGMA page_size=65536; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
            "PRAGMA locking_mode=EXCLUSIVE; PRAGMA cache_size=-8192;");
        db_.setApplicationId(kSnapshotAppId);
        transaction_.emplace(db_);
        db_.exec(kSnapshotSchema);
        // The index exists before the rows: the walk hands them over in ascending Put, so it grows
        // at its end while the walk runs instead of being sorted after it.
        db_.exec(kSnapshotIndex);
        insert_.emplace(db_.prepare(insertText(1)));
        insertMany_.emplace(db_.prepare(insertText(kRowsPerInsert)));
        for (int i = 0; i < kBatches; ++i) free_.push_back(std::make_unique<RowBatch>());
        current_ = takeFree();
        thread_ = std::thread([this] { consume(); });
    }

    ~Impl() {
        stopThread();
        insert_.reset();
        insertMany_.reset();
        transaction_.reset();
    }

    bool add(std::string_view put, std::string_view name, std::uint64_t size, std::int64_t modified) {
        if (failed()) return false;
        current_->add(put, name, size, modified);
        if (current_->full()) {
            submit(std::move(current_));
            current_ = takeFree();
        }
        return !failed();
    }

    Status finish() {
        if (current_ && !current_->empty()) submit(std::move(current_));
        stopThread();
        if (failed()) return Status::Fail(failureCode_, failure_);
        try {
            insert_.reset();
            insertMany_.reset();
            transaction_->commit();
            transaction_.reset();
            db_.close();
        } catch (const sqlite::Error& e) {
            return Status::Fail(e.status(), describe(e.what()));
        }
        if (Status synced = SyncFile(path_); !synced) return synced;
        return Status::Ok();
    }

private:
    std::string describe(const std::string& reason) const {
        return "Can't write the SnapShot " + path_.string() + ": " + reason;
    }

    bool failed() const { return broken_.load(std::memory_order_relaxed); }

    std::unique_ptr<RowBatch> takeFree() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !free_.empty(); });
        auto batch = std::move(free_.back());
        free_.pop_back();
        batch->clear();
        return batch;
    }

    void submit(std::unique_ptr<RowBatch> batch) {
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

    // The database thread: inserts each batch, then hands it back for reuse. After a failure it
    // keeps handing batches back unread, so the walk never waits on a dead writer.
    void consume() {
        for (;;) {
            std::unique_ptr<RowBatch> batch;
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
                    insertRows(*batch);
                    // The pages SQLite has handed to the system go to disk while the walk runs,
                    // so the flush before the ".mdb" name has little left to wait for.
                    if (++batchesSinceWriteBehind_ == kBatchesPerWriteBehind) {
                        batchesSinceWriteBehind_ = 0;
                        writeBehind_.Start();
                    }
                } catch (const sqlite::Error& e) {
                    std::lock_guard lock(mutex_);
                    failure_ = describe(e.what());
                    failureCode_ = e.status();
                    broken_ = true;
                }
            }
            {
                std::lock_guard lock(mutex_);
                free_.push_back(std::move(batch));
            }
            changed_.notify_all();
        }
    }

    void insertRows(const RowBatch& batch) {
        const std::vector<RowBatch::Row>& rows = batch.rows();
        std::size_t at = 0;
        for (; at + kRowsPerInsert <= rows.size(); at += kRowsPerInsert) {
            for (int i = 0; i < kRowsPerInsert; ++i) bindRow(*insertMany_, 4 * i, batch, rows[at + i], texts_[i]);
            insertMany_->run();
        }
        for (; at < rows.size(); ++at) {
            bindRow(*insert_, 0, batch, rows[at], texts_[0]);
            insert_->run();
        }
    }

    // Room for one row's size and time texts, alive until its statement has run.
    struct RowTexts {
        char size[kRowTextBuffer];
        char time[kRowTextBuffer];
    };

    void bindRow(sqlite::Statement& insert, int first, const RowBatch& batch, const RowBatch::Row& r, RowTexts& texts) {
        const std::size_t sizeLength = FormatFileSize(r.size, texts.size);
        const std::size_t timeLength = times_.Format(r.modified, texts.time);
        insert.bindStatic(first + 1, batch.text(r.put, r.putSize))
            .bindStatic(first + 2, batch.text(r.name, r.nameSize))
            .bindStatic(first + 3, {texts.size, sizeLength})
            .bindStatic(first + 4, {texts.time, timeLength});
    }

    std::filesystem::path path_;
    sqlite::Database db_;
    WriteBehind writeBehind_;  // used by the database thread only
    int batchesSinceWriteBehind_ = 0;
    std::optional<sqlite::Transaction> transaction_;
    std::optional<sqlite::Statement> insert_;
    std::optional<sqlite::Statement> insertMany_;
    ModifiedTimeText times_;  // used by the database thread only
    RowTexts texts_[kRowsPerInsert];

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<RowBatch>> free_;
    std::deque<std::unique_ptr<RowBatch>> ready_;
    std::unique_ptr<RowBatch> current_;
    bool done_ = false;
    std::string failure_;
    StatusCode failureCode_ = StatusCode::Failed;
    std::atomic<bool> broken_{false};
    std::thread thread_;
};

SnapshotWriter::SnapshotWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SnapshotWriter::~SnapshotWriter() = default;

Result<std::unique_ptr<SnapshotWriter>> SnapshotWriter::Create(const std::filesystem::path& path,
                                                               DateTimeSeparators separators) {
    try {
        return std::unique_ptr<SnapshotWriter>(new SnapshotWriter(std::make_unique<Impl>(path, separators)));
    } catch (const sqlite::Error& e) {
        return Status::Fail(e.status(), "Can't create the SnapShot " + path.string() + ": " + e.what());
    } catch (const std::system_error& e) {
        return Status::Fail(CodeOf(e.code()), "Can't create the SnapShot " + path.string() + ": " + e.what());
    }
}

bool SnapshotWriter::Add(std::string_view put, std::string_view fileName, std::uint64_t size, std::int64_t modifiedUtc,
                         const FileDetail& /*detail*/) {
    return impl_->add(put, fileName, size, modifiedUtc);
}

bool SnapshotWriter::AddFolder(std::string_view, std::string_view) { return true; }
bool SnapshotWriter::AddUnread(std::string_view, std::string_view) { return true; }
bool SnapshotWriter::AddExcluded(std::string_view) { return true; }

Status SnapshotWriter::Finish(const MadeRecord& /*made*/) { return impl_->finish(); }

}  // namespace quorin
