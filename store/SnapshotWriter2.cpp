/*
 * Writes a version-2 SnapShot database through a writer thread. The caller's AddFolder and AddFile
 * calls check each row, then copy it into the pipeline's current FactsBatch. A full batch goes to
 * the database thread, whose insertRows binds the rows into multi-row inserts and adds them to
 * rowDigest_. Unread, Excluded, Fingerprinted and Unhashed rows stay on the caller's side until
 * Finish. Finish drains the pipeline, writes those tables and Made, commits, closes and syncs.
 * Once the pipeline records a failure, whether from SQLite or from refuse, each later add returns
 * false or 0 and Finish returns that failure.
 */
#include "store/SnapshotWriter2.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Sqlite.h"
#include "store/BatchPipeline.h"
#include "store/DatabaseFormat.h"
#include "store/RealPath.h"
#include "store/RowDigest.h"
#include "store/TableInsert.h"

namespace quorin {

namespace {

// Id comes from the writer (folderCount_), so File.Folder can name a folder before its row is
// written. Both this prefix and the next one end at VALUES and are handed to TableInsert with
// their column counts.
constexpr const char* kFolderInsert = "INSERT INTO Folder (Id,Rel,Put) VALUES ";
constexpr const char* kFileInsert =
    "INSERT INTO File (Folder,Name,Size,MtimeNs,CtimeNs,Mode,Uid,Gid,Ino,Links,Target,Sha256) VALUES ";
// Must equal the twelve columns named in kFileInsert and the binds first + 1 to first + 12 in
// insertRows.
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
    // A slice of bytes_ by offset and length. Null marks an absent optional, which maybe() turns
    // back into nullopt, so the column gets SQL NULL rather than an empty blob.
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

    // full() is checked only after a row has been appended, so a batch can pass kMaxBytes by its
    // last row's texts. For example, 262,000 bytes plus a 500-byte name gives 262,500, and the
    // batch is then passed on.
    static constexpr std::size_t kMaxRows = 4096;
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    // std::string::clear and std::vector::clear keep their capacity, so a reused batch rarely
    // allocates.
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
    // The view points into bytes_, so it holds only while the batch is not appended to or cleared.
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
    // An absent text takes no bytes; its offset and size are never read, because maybe() checks
    // null first.
    Text append(std::optional<std::string_view> s) { return s ? append(*s) : Text{0, 0, true}; }

    std::string bytes_;
    std::vector<FileRow> files_;
    std::vector<FolderRow> folders_;
};

}  // namespace

class SnapshotWriter2::Impl {
public:
    Impl(const std::filesystem::path& path, char letter, std::string_view root)
        : path_(path), letter_(letter), root_(root), db_(path, sqlite::OpenMode::Create) {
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
        pipeline_.emplace(path, [this](const FactsBatch& batch) { insertRows(batch); });
    }

    // The pipeline goes first, so its thread has stopped before the statements and the transaction
    // it uses are destroyed. No commit runs here.
    ~Impl() {
        pipeline_.reset();
        closeStatements();
        transaction_.reset();
    }

    // The order must be strictly ascending: a rel equal to the last one (CompareRel returns 0) is
    // refused, and the first folder has nothing to compare against. The Id is ++folderCount_, so
    // the first folder gets 1, the second 2, and so on.
    std::int64_t addFolder(std::string_view rel) {
        if (failed()) return 0;
        if (!IsFolderRel(rel)) return refuse("a folder's path is not names joined by '/'");
        if (folderCount_ > 0 && CompareRel(lastRel_, rel) >= 0)
            return refuse("the folders did not come in the order of their paths");
        lastRel_.assign(rel);
        put_.clear();
        // put_ is a reused buffer; the Put is built from the letter and rel, never taken from the
        // caller.
        AppendPutOfRel(put_, letter_, rel);
        pipeline_->Current().addFolder(++folderCount_, rel, put_);
        return pipeline_->PassOnIfFull() ? folderCount_ : 0;
    }

    bool addFile(std::int64_t folder, const FileFacts& file) {
        if (failed()) return false;
        // refuse always returns 0, so "!= 0" turns it into false for this bool method.
        if (folder < 1 || folder > folderCount_) return refuse("a file's folder was not given") != 0;
        if (!IsEntryName(file.name)) return refuse("a file's name is empty or holds '/'") != 0;
        pipeline_->Current().addFile(folder, file);
        ++fileCount_;
        // Sparse files can claim nearly 2^63 bytes each: the total stops at the largest it can
        // store rather than turn negative.
        const auto size = static_cast<std::uint64_t>(file.size < 0 ? 0 : file.size);
        // Saturating add. With byteCount_ at kMostBytes - 10 and size 100, 100 > 10, so the total
        // stays at kMostBytes. A negative size counts as 0.
        byteCount_ = size > kMostBytes - byteCount_ ? kMostBytes : byteCount_ + size;
        return pipeline_->PassOnIfFull();
    }

    // Few enough to wait for Finish.
    bool addUnread(std::string_view rel, std::string_view reason) {
        if (failed()) return false;
        if (!IsFolderRel(rel)) return refuse("a folder's path is not names joined by '/'") != 0;
        // The Put is made now, from the same letter and rel, as for AddFolder.
        unread_.push_back({PutOfRel(letter_, rel), std::string(rel), std::string(reason)});
        return true;
    }
    // The entry is kept even after a failure; only the return value tells the caller.
    bool addExcluded(std::string_view put) {
        excluded_.emplace_back(put);
        return !failed();
    }
    bool addFingerprinted(std::string_view put) {
        fingerprinted_.emplace_back(put);
        return !failed();
    }
    // Only the folder Id is checked; the name is stored as given.
    bool addUnhashed(std::int64_t folder, std::string_view name, std::string_view reason) {
        if (failed()) return false;
        if (folder < 1 || folder > folderCount_) return refuse("a file's folder was not given") != 0;
        unhashed_.push_back({folder, std::string(name), std::string(reason)});
        return true;
    }

    Status finish(const MadeRecord& given) {
        // Drain waits until the database thread has finished every batch. It returns the
        // pipeline's failure, including any set by refuse, before anything else is written.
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
        return SyncFile(path_);
    }

private:
    bool failed() const { return pipeline_->Failed(); }

    // A row the format can't hold: the file would be refused by every reader, so none is written.
    std::int64_t refuse(const char* why) {
        // Recording the failure in the pipeline makes failed() true for every later call, and
        // Finish's Drain reports this reason.
        pipeline_->Fail(StatusCode::Failed, why);
        return 0;
    }

    void closeStatements() {
        folders_.reset();
        files_.reset();
    }

    void writeRecord(const MadeRecord& given) {
        // rowDigest_ is read only after Drain, once the database thread has ended. It already
        // holds the folders and files; this method adds Unread, Excluded, Fingerprinted and
        // Unhashed in that order, each in the order it was given.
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
        // Files, Folders and Bytes are the caller-side counts. Root is stored as a blob, and the
        // drive letter as one character of text.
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

    // nullopt becomes SQL NULL; a present but empty value becomes an empty blob through blobOf.
    static void bindMaybe(sqlite::Statement& insert, int index, std::optional<std::string_view> bytes) {
        if (bytes)
            insert.bindBlobStatic(index, blobOf(*bytes));
        else
            insert.bindNull(index);
    }

    // Runs on the database thread. Each batch's folders are inserted and hashed before its files,
    // so the digest sees folders and files grouped per batch rather than in the exact order they
    // were added.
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
            // Rebuilt from the batch's views so that AddFile2 hashes exactly the values bound
            // below.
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
    // Always one of 'A' to 'Z' (Create checks). It goes into every Put and into Made's Drive
    // column.
    char letter_;
    std::string root_;
    sqlite::Database db_;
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

    // Last: its thread inserts into the statements above and stops before they go.
    std::optional<BatchPipeline<FactsBatch>> pipeline_;
};

SnapshotWriter2::SnapshotWriter2(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SnapshotWriter2::~SnapshotWriter2() = default;

Result<std::unique_ptr<SnapshotWriter2>> SnapshotWriter2::Create(const std::filesystem::path& path, char letter,
                                                                 std::string_view root) {
    // The letter is checked before any database is opened, so a bad letter leaves the claimed file
    // untouched.
    if (letter < 'A' || letter > 'Z')
        return Status::Fail(StatusCode::BadRequest,
                            "Can't create the SnapShot " + path.string() + ": its drive letter is not one of A to Z");
    try {
        // An sqlite::Error or std::system_error thrown while the database is being set up is
        // turned into a failed Status naming the path.
        return std::unique_ptr<SnapshotWriter2>(new SnapshotWriter2(std::make_unique<Impl>(path, letter, root)));
    } catch (const sqlite::Error& e) {
        return Status::Fail(e.status(), "Can't create the SnapShot " + path.string() + ": " + e.what());
    } catch (const std::system_error& e) {
        return Status::Fail(CodeOf(e.code()), "Can't create the SnapShot " + path.string() + ": " + e.what());
    }
}

// Thin forwards to Impl; the Impl has all the checks and state.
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
