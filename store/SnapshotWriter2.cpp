#include "store/SnapshotWriter2.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Sqlite.h"
#include "store/DatabaseFormat.h"
#include "store/RealPath.h"
#include "store/RowDigest.h"
#include "store/TableInsert.h"

namespace quorin {

namespace {

constexpr int kBatchesPerWriteBehind = 4;
constexpr int kBatches = 3;

constexpr const char* kFolderInsert = "INSERT INTO Folder (Id,Rel,Put) VALUES ";
constexpr const char* kFileInsert =
    "INSERT INTO File (Folder,Name,Size,MtimeNs,CtimeNs,Mode,Uid,Gid,Ino,Links,Target,Sha256) VALUES ";
constexpr int kFileColumns = 12;
constexpr const char* kUnreadInsert = "INSERT INTO Unread (Put,Rel,Reason) VALUES (?,?,?);";
constexpr const char* kExcludedInsert = "INSERT INTO Excluded (Put) VALUES (?);";
constexpr const char* kFingerprintedInsert = "INSERT INTO Fingerprinted (Put) VALUES (?);";
constexpr const char* kUnhashedInsert = "INSERT INTO Unhashed (Folder,Name,Reason) VALUES (?,?,?);";
constexpr const char* kMadeInsert =
    "INSERT INTO Made (Utc,Zone,Version,Files,Folders,Bytes,Digest,Root,Drive) VALUES (?,?,?,?,?,?,?,?,?);";

// An empty name or path is an empty blob, not NULL: SQLite takes a null pointer for NULL.
std::string_view blobOf(std::string_view bytes) { return bytes.empty() ? std::string_view("") : bytes; }

// A run of folders and files handed from the caller to the database thread, their bytes in one
// buffer reused batch after batch.
class FactsBatch {
public:
    struct Text {
        std::uint32_t at = 0, size = 0;
        bool null = false;
    };
    struct FolderRow {
        std::int64_t id;
        Text rel, put;
    };
    struct FileRow {
        std::int64_t folder;
        Text name, target, sha256;
        std::int64_t size, mtimeNs, ctimeNs;
        std::uint32_t mode, uid, gid;
        std::uint64_t ino, links;
    };

    static constexpr std::size_t kMaxRows = 4096;
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    void clear() {
        bytes_.clear();
        files_.clear();
        folders_.clear();
    }
    bool full() const { return files_.size() + folders_.size() >= kMaxRows || bytes_.size() >= kMaxBytes; }
    bool empty() const { return files_.empty() && folders_.empty(); }

    void addFolder(std::int64_t id, std::string_view rel, std::string_view put) {
        const Text r = append(rel);
        folders_.push_back({id, r, append(put)});
    }
    void addFile(std::int64_t folder, const FileFacts& f) {
        const Text name = append(f.name), target = append(f.target), sha = append(f.sha256);
        files_.push_back(
            {folder, name, target, sha, f.size, f.mtimeNs, f.ctimeNs, f.mode, f.uid, f.gid, f.ino, f.links});
    }

    const std::vector<FolderRow>& folders() const { return folders_; }
    const std::vector<FileRow>& files() const { return files_; }
    std::string_view text(Text t) const { return {bytes_.data() + t.at, t.size}; }
    std::optional<std::string_view> maybe(Text t) const {
        return t.null ? std::nullopt : std::optional<std::string_view>(text(t));
    }

private:
    Text append(std::string_view s) {
        const Text t{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(s.size()), false};
        bytes_.append(s);
        return t;
    }
    Text append(std::optional<std::string_view> s) { return s ? append(*s) : Text{0, 0, true}; }

    std::string bytes_;
    std::vector<FileRow> files_;
    std::vector<FolderRow> folders_;
};

}  // namespace

class SnapshotWriter2::Impl {
public:
    Impl(const std::filesystem::path& path, char letter, std::string_view root)
        : path_(path), letter_(letter), root_(root), db_(path, sqlite::OpenMode::Create), writeBehind_(path) {
        // As for version 1: the ".tmp" name makes an unfinished file harmless, and the page size
        // comes first.
        db_.exec(
            "PRAGMA page_size=65536; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
            "PRAGMA locking_mode=EXCLUSIVE; PRAGMA cache_size=-8192;");
        db_.setApplicationId(kSnapshotAppId);
        transaction_.emplace(db_);
        db_.exec(kSnapshotSchema2);
        db_.exec("PRAGMA user_version=" + std::to_string(kSnapshotFormat2) + ";");
        folders_.emplace(db_, kFolderInsert, 3);
        files_.emplace(db_, kFileInsert, kFileColumns);
        for (int i = 0; i < kBatches; ++i) free_.push_back(std::make_unique<FactsBatch>());
        current_ = takeFree();
        thread_ = std::thread([this] { consume(); });
    }

    ~Impl() {
        stopThread();
        closeStatements();
        transaction_.reset();
    }

    std::int64_t addFolder(std::string_view rel) {
        if (failed()) return 0;
        if (!IsFolderRel(rel)) return refuse("a folder's path is not names joined by '/'");
        if (folderCount_ > 0 && CompareRel(lastRel_, rel) >= 0)
            return refuse("the folders did not come in the order of their paths");
        lastRel_.assign(rel);
        put_.clear();
        AppendPutOfRel(put_, letter_, rel);
        current_->addFolder(++folderCount_, rel, put_);
        return passOnIfFull() ? folderCount_ : 0;
    }

    bool addFile(std::int64_t folder, const FileFacts& file) {
        if (failed()) return false;
        if (folder < 1 || folder > folderCount_) return refuse("a file's folder was not given") != 0;
        if (!IsEntryName(file.name)) return refuse("a file's name is empty or holds '/'") != 0;
        current_->addFile(folder, file);
        ++fileCount_;
        // Sparse files can claim nearly 2^63 bytes each: the total stops at the largest it can
        // store rather than turn negative.
        const auto size = static_cast<std::uint64_t>(file.size < 0 ? 0 : file.size);
        byteCount_ = size > kMostBytes - byteCount_ ? kMostBytes : byteCount_ + size;
        return passOnIfFull();
    }

    // Few enough to wait for Finish.
    bool addUnread(std::string_view rel, std::string_view reason) {
        if (failed()) return false;
        if (!IsFolderRel(rel)) return refuse("a folder's path is not names joined by '/'") != 0;
        unread_.push_back({PutOfRel(letter_, rel), std::string(rel), std::string(reason)});
        return true;
    }
    bool addExcluded(std::string_view put) {
        excluded_.emplace_back(put);
        return !failed();
    }
    bool addFingerprinted(std::string_view put) {
        fingerprinted_.emplace_back(put);
        return !failed();
    }
    bool addUnhashed(std::int64_t folder, std::string_view name, std::string_view reason) {
        if (failed()) return false;
        if (folder < 1 || folder > folderCount_) return refuse("a file's folder was not given") != 0;
        unhashed_.push_back({folder, std::string(name), std::string(reason)});
        return true;
    }

    Status finish(const MadeRecord& given) {
        if (current_ && !current_->empty()) submit(std::move(current_));
        stopThread();
        if (failed()) return Status::Fail(failureCode_, failure_);
        try {
            closeStatements();
            writeRecord(given);
            transaction_->commit();
            transaction_.reset();
            db_.close();
        } catch (const sqlite::Error& e) {
            return Status::Fail(e.status(), describe(e.what()));
        }
        return SyncFile(path_);
    }

private:
    std::string describe(const std::string& reason) const {
        return "Can't write the SnapShot " + path_.string() + ": " + reason;
    }

    bool failed() const { return broken_.load(std::memory_order_relaxed); }

    // A row the format can't hold: the file would be refused by every reader, so none is written.
    std::int64_t refuse(const char* why) {
        std::lock_guard lock(mutex_);
        if (failure_.empty()) {
            failure_ = describe(why);
            failureCode_ = StatusCode::Failed;
        }
        broken_ = true;
        return 0;
    }

    bool passOnIfFull() {
        if (current_->full()) {
            submit(std::move(current_));
            current_ = takeFree();
        }
        return !failed();
    }

    void closeStatements() {
        folders_.reset();
        files_.reset();
    }

    void writeRecord(const MadeRecord& given) {
        RowDigest digest = rowDigest_;
        auto unread = db_.prepare(kUnreadInsert);
        for (const UnreadFolder2& u : unread_) {
            unread.bind(1, u.put).bindBlobStatic(2, blobOf(u.rel)).bind(3, u.reason).run();
            digest.AddUnread2(u.put, u.rel, u.reason);
        }
        auto excluded = db_.prepare(kExcludedInsert);
        for (const std::string& put : excluded_) {
            excluded.bind(1, put).run();
            digest.AddExcluded(put);
        }
        auto fingerprinted = db_.prepare(kFingerprintedInsert);
        for (const std::string& put : fingerprinted_) {
            fingerprinted.bind(1, put).run();
            digest.AddFingerprinted(put);
        }
        auto unhashed = db_.prepare(kUnhashedInsert);
        for (const UnhashedFile& u : unhashed_) {
            unhashed.bind(1, u.folder).bindBlobStatic(2, blobOf(u.name)).bind(3, u.reason).run();
            digest.AddUnhashed(u.folder, u.name, u.reason);
        }
        db_.prepare(kMadeInsert)
            .bind(1, given.utc)
            .bind(2, given.zone)
            .bind(3, given.version)
            .bind(4, fileCount_)
            .bind(5, folderCount_)
            .bind(6, static_cast<std::int64_t>(byteCount_))
            .bind(7, static_cast<std::int64_t>(digest.value()))
            .bindBlobStatic(8, blobOf(root_))
            .bind(9, std::string_view(&letter_, 1))
            .run();
    }

    std::unique_ptr<FactsBatch> takeFree() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !free_.empty(); });
        auto batch = std::move(free_.back());
        free_.pop_back();
        batch->clear();
        return batch;
    }

    void submit(std::unique_ptr<FactsBatch> batch) {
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

    // The database thread, as version 1's: inserts each batch and hands it back; after a failure
    // it hands batches back unread, so the caller never waits on a dead writer.
    void consume() {
        for (;;) {
            std::unique_ptr<FactsBatch> batch;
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

    static void bindMaybe(sqlite::Statement& insert, int index, std::optional<std::string_view> bytes) {
        if (bytes)
            insert.bindBlobStatic(index, blobOf(*bytes));
        else
            insert.bindNull(index);
    }

    void insertRows(const FactsBatch& batch) {
        const std::vector<FactsBatch::FolderRow>& folders = batch.folders();
        folders_->run(folders.size(), [&](sqlite::Statement& insert, int first, std::size_t at, int) {
            const FactsBatch::FolderRow& f = folders[at];
            const std::string_view rel = batch.text(f.rel), put = batch.text(f.put);
            insert.bind(first + 1, f.id).bindBlobStatic(first + 2, blobOf(rel)).bindStatic(first + 3, put);
            rowDigest_.AddFolder2(f.id, rel, put);
        });
        const std::vector<FactsBatch::FileRow>& files = batch.files();
        files_->run(files.size(), [&](sqlite::Statement& insert, int first, std::size_t at, int) {
            const FactsBatch::FileRow& r = files[at];
            const FileFacts f{batch.text(r.name),
                              r.size,
                              r.mtimeNs,
                              r.ctimeNs,
                              r.mode,
                              r.uid,
                              r.gid,
                              r.ino,
                              r.links,
                              batch.maybe(r.target),
                              batch.maybe(r.sha256)};
            insert.bind(first + 1, r.folder)
                .bindBlobStatic(first + 2, blobOf(f.name))
                .bind(first + 3, f.size)
                .bind(first + 4, f.mtimeNs)
                .bind(first + 5, f.ctimeNs)
                .bind(first + 6, std::int64_t{f.mode})
                .bind(first + 7, std::int64_t{f.uid})
                .bind(first + 8, std::int64_t{f.gid})
                .bind(first + 9, static_cast<std::int64_t>(f.ino))
                .bind(first + 10, static_cast<std::int64_t>(f.links));
            bindMaybe(insert, first + 11, f.target);
            bindMaybe(insert, first + 12, f.sha256);
            rowDigest_.AddFile2(r.folder, f);
        });
    }

    std::filesystem::path path_;
    char letter_;
    std::string root_;
    sqlite::Database db_;
    WriteBehind writeBehind_;  // used by the database thread only
    int batchesSinceWriteBehind_ = 0;
    std::optional<sqlite::Transaction> transaction_;
    std::optional<TableInsert> folders_, files_;
    RowDigest rowDigest_;  // database thread, until it has ended

    // The caller's: the order of the folders, the totals of table Made, the rare rows that wait
    // for Finish.
    std::string lastRel_, put_;
    std::int64_t fileCount_ = 0, folderCount_ = 0;
    static constexpr std::uint64_t kMostBytes = std::numeric_limits<std::int64_t>::max();
    std::uint64_t byteCount_ = 0;  // at most kMostBytes
    std::vector<UnreadFolder2> unread_;
    std::vector<std::string> excluded_, fingerprinted_;
    std::vector<UnhashedFile> unhashed_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<FactsBatch>> free_;
    std::deque<std::unique_ptr<FactsBatch>> ready_;
    std::unique_ptr<FactsBatch> current_;
    bool done_ = false;
    std::string failure_;
    StatusCode failureCode_ = StatusCode::Failed;
    std::atomic<bool> broken_{false};
    std::thread thread_;
};

SnapshotWriter2::SnapshotWriter2(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SnapshotWriter2::~SnapshotWriter2() = default;

Result<std::unique_ptr<SnapshotWriter2>> SnapshotWriter2::Create(const std::filesystem::path& path, char letter,
                                                                 std::string_view root) {
    if (letter < 'A' || letter > 'Z')
        return Status::Fail(StatusCode::BadRequest,
                            "Can't create the SnapShot " + path.string() + ": its drive letter is not one of A to Z");
    try {
        return std::unique_ptr<SnapshotWriter2>(new SnapshotWriter2(std::make_unique<Impl>(path, letter, root)));
    } catch (const sqlite::Error& e) {
        return Status::Fail(e.status(), "Can't create the SnapShot " + path.string() + ": " + e.what());
    } catch (const std::system_error& e) {
        return Status::Fail(CodeOf(e.code()), "Can't create the SnapShot " + path.string() + ": " + e.what());
    }
}

std::int64_t SnapshotWriter2::AddFolder(std::string_view rel) { return impl_->addFolder(rel); }
bool SnapshotWriter2::AddFile(std::int64_t folder, const FileFacts& file) { return impl_->addFile(folder, file); }
bool SnapshotWriter2::AddUnread(std::string_view rel, std::string_view reason) { return impl_->addUnread(rel, reason); }
bool SnapshotWriter2::AddExcluded(std::string_view put) { return impl_->addExcluded(put); }
bool SnapshotWriter2::AddFingerprinted(std::string_view put) { return impl_->addFingerprinted(put); }
bool SnapshotWriter2::AddUnhashed(std::int64_t folder, std::string_view name, std::string_view reason) {
    return impl_->addUnhashed(folder, name, reason);
}
Status SnapshotWriter2::Finish(const MadeRecord& made) { return impl_->finish(made); }

}  // namespace quorin
