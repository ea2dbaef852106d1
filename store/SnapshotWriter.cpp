#include "store/SnapshotWriter.h"

#include <limits>
#include <optional>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Sqlite.h"
#include "store/BatchPipeline.h"
#include "store/DatabaseFormat.h"
#include "store/RowBatch.h"
#include "store/RowDigest.h"
#include "store/SnapshotTexts.h"
#include "store/TableInsert.h"

namespace quorin {

namespace {

// Num is given, not left to SQLite, so a file's Spisok and Detail rows can't part.
constexpr const char* kFileInsert = "INSERT INTO Spisok (Num,Put,FileName,FileSize,FileLastModified) VALUES ";
constexpr const char* kDetailInsert = "INSERT INTO Detail (Num,Name,Mode,Uid,Gid) VALUES ";
// Twin folders (names equal but for case) share one Put: the first one's real path is kept.
constexpr const char* kFolderInsert = "INSERT OR IGNORE INTO Folder (Put,Real) VALUES ";
constexpr const char* kUnreadInsert = "INSERT INTO Unread (Put,Reason) VALUES (?,?);";
constexpr const char* kExcludedInsert = "INSERT INTO Excluded (Put) VALUES (?);";
constexpr const char* kMadeInsert =
    "INSERT INTO Made (Utc,Zone,Version,Files,Folders,Bytes,Digest) VALUES (?,?,?,?,?,?,?);";

}  // namespace

class SnapshotWriter::Impl {
public:
    Impl(const std::filesystem::path& path, DateTimeSeparators separators)
        : path_(path), db_(path, sqlite::OpenMode::Create), times_(separators) {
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
        db_.exec(kSnapshotRecordSchema);
        db_.exec("PRAGMA user_version=" + std::to_string(kSnapshotFormat1) + ";");
        files_.emplace(db_, kFileInsert, 5);
        details_.emplace(db_, kDetailInsert, 5);
        folders_.emplace(db_, kFolderInsert, 2);
        pipeline_.emplace(path, [this](const RowBatch& batch) { insertRows(batch); });
    }

    ~Impl() {
        pipeline_.reset();
        closeStatements();
        transaction_.reset();
    }

    bool add(std::string_view put, std::string_view name, std::uint64_t size, std::int64_t modified,
             const FileDetail& detail) {
        if (failed()) return false;
        pipeline_->Current().add(put, name, size, modified, detail);
        ++fileCount_;
        // Sparse files can claim nearly 2^63 bytes each: the total stops at the largest it can
        // store rather than turn negative.
        byteCount_ = size > kMostBytes - byteCount_ ? kMostBytes : byteCount_ + size;
        return pipeline_->PassOnIfFull();
    }

    bool addFolder(std::string_view put, std::string_view real) {
        if (failed()) return false;
        pipeline_->Current().addFolder(put, real);
        ++folderCount_;
        return pipeline_->PassOnIfFull();
    }

    // Few enough to wait for Finish.
    bool addUnread(std::string_view put, std::string_view reason) {
        unread_.push_back({std::string(put), std::string(reason)});
        return !failed();
    }
    bool addExcluded(std::string_view put) {
        excluded_.emplace_back(put);
        return !failed();
    }

    Status finish(const MadeRecord& given) {
        if (Status drained = pipeline_->Drain(); !drained) return drained;
        try {
            closeStatements();
            writeRecord(given);
            transaction_->commit();
            transaction_.reset();
            db_.close();
        } catch (const sqlite::Error& e) {
            return Status::Fail(e.status(), pipeline_->Describe(e.what()));
        }
        if (Status synced = SyncFile(path_); !synced) return synced;
        return Status::Ok();
    }

private:
    bool failed() const { return pipeline_->Failed(); }

    void closeStatements() {
        files_.reset();
        details_.reset();
        folders_.reset();
    }

    // Tables Unread, Excluded and Made. The digest adds what the database thread hashed of the file
    // rows to the Folder rows as stored (INSERT OR IGNORE may have passed some over) and the rest.
    void writeRecord(const MadeRecord& given) {
        RowDigest digest = fileDigest_;
        auto unread = db_.prepare(kUnreadInsert);
        for (const UnreadFolder& u : unread_) {
            unread.bind(1, u.put).bind(2, u.reason).run();
            digest.AddUnread(u.put, u.reason);
        }
        auto excluded = db_.prepare(kExcludedInsert);
        for (const std::string& put : excluded_) {
            excluded.bind(1, put).run();
            digest.AddExcluded(put);
        }
        DigestFolderTable(db_, digest);

        MadeRecord made = given;
        made.files = fileCount_;
        made.folders = folderCount_;
        made.bytes = static_cast<std::int64_t>(byteCount_);
        made.digest = digest.value();
        db_.prepare(kMadeInsert)
            .bind(1, made.utc)
            .bind(2, made.zone)
            .bind(3, made.version)
            .bind(4, made.files)
            .bind(5, made.folders)
            .bind(6, made.bytes)
            .bind(7, static_cast<std::int64_t>(made.digest))
            .run();
    }

    void insertRows(const RowBatch& batch) {
        const std::vector<RowBatch::Row>& rows = batch.rows();
        const std::int64_t firstNum = nextNum_;
        files_->run(rows.size(), [&](sqlite::Statement& insert, int first, std::size_t at, int slot) {
            const RowBatch::Row& r = rows[at];
            RowTexts& texts = texts_[slot];
            const std::string_view put = batch.text(r.put), name = batch.text(r.name);
            const std::string_view size{texts.size, FormatFileSize(r.size, texts.size)};
            const std::string_view time{texts.time, times_.Format(r.modified, texts.time)};
            insert.bind(first + 1, firstNum + static_cast<std::int64_t>(at))
                .bindStatic(first + 2, put)
                .bindStatic(first + 3, name)
                .bindStatic(first + 4, size)
                .bindStatic(first + 5, time);
            fileDigest_.AddFile(put, name, size, time, FileDetail{batch.text(r.realName), r.mode, r.uid, r.gid});
        });
        details_->run(rows.size(), [&](sqlite::Statement& insert, int first, std::size_t at, int) {
            const RowBatch::Row& r = rows[at];
            insert.bind(first + 1, firstNum + static_cast<std::int64_t>(at))
                .bindBlobStatic(first + 2, blobOf(batch.text(r.realName)))
                .bind(first + 3, std::int64_t{r.mode})
                .bind(first + 4, std::int64_t{r.uid})
                .bind(first + 5, std::int64_t{r.gid});
        });
        nextNum_ += static_cast<std::int64_t>(rows.size());
        const std::vector<RowBatch::FolderRow>& folders = batch.folders();
        folders_->run(folders.size(), [&](sqlite::Statement& insert, int first, std::size_t at, int) {
            insert.bindStatic(first + 1, batch.text(folders[at].put))
                .bindBlobStatic(first + 2, blobOf(batch.text(folders[at].real)));
        });
    }

    // An empty name or path is an empty blob, not NULL: SQLite takes a null pointer for NULL.
    static std::string_view blobOf(std::string_view bytes) { return bytes.empty() ? std::string_view("") : bytes; }

    // Room for one row's size and time texts, alive until its statement has run.
    struct RowTexts {
        char size[kRowTextBuffer];
        char time[kRowTextBuffer];
    };

    std::filesystem::path path_;
    sqlite::Database db_;
    std::optional<sqlite::Transaction> transaction_;
    std::optional<TableInsert> files_, details_, folders_;
    ModifiedTimeText times_;  // used by the database thread only
    RowTexts texts_[kRowsPerInsert];
    std::int64_t nextNum_ = 1;  // database thread
    RowDigest fileDigest_;      // database thread, until it has ended

    // The caller's: the totals of table Made, and the rare rows that wait for Finish.
    std::int64_t fileCount_ = 0, folderCount_ = 0;
    static constexpr std::uint64_t kMostBytes = std::numeric_limits<std::int64_t>::max();
    std::uint64_t byteCount_ = 0;  // at most kMostBytes
    std::vector<UnreadFolder> unread_;
    std::vector<std::string> excluded_;

    // Last: its thread inserts into the statements above and stops before they go.
    std::optional<BatchPipeline<RowBatch>> pipeline_;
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
                         const FileDetail& detail) {
    return impl_->add(put, fileName, size, modifiedUtc, detail);
}

bool SnapshotWriter::AddFolder(std::string_view put, std::string_view real) { return impl_->addFolder(put, real); }
bool SnapshotWriter::AddUnread(std::string_view put, std::string_view reason) { return impl_->addUnread(put, reason); }
bool SnapshotWriter::AddExcluded(std::string_view put) { return impl_->addExcluded(put); }

Status SnapshotWriter::Finish(const MadeRecord& made) { return impl_->finish(made); }

}  // namespace quorin
