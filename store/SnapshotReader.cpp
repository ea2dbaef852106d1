#include "store/SnapshotReader.h"

#include "store/DatabaseFormat.h"

namespace quorin {

namespace {

constexpr const char* kFolderList = "SELECT DISTINCT Put FROM Spisok ORDER BY 1 ASC;";
constexpr const char* kFolderCount = "SELECT COUNT(DISTINCT Put) FROM Spisok;";
// The rows come in index order and are sorted by name here, in the same NOCASE order an ORDER BY
// FileName would give, at a fraction of the cost of the statement's own sorter.
constexpr const char* kFileList = "SELECT FileName,FileSize,FileLastModified FROM Spisok Where Put = ?;";

Status readFailure(const std::string& what, const sqlite::Error& e) {
    return Status::Fail("Can't read " + what + ": " + e.what());
}

}  // namespace

SnapshotCursor::SnapshotCursor(sqlite::Statement statement, const std::string& what)
    : statement_(std::move(statement)), what_(what) {}

Status SnapshotCursor::Start() {
    row_ = false;
    try {
        statement_.reset();
        row_ = statement_.step();
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Status SnapshotCursor::Next() {
    try {
        row_ = statement_.step();
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        row_ = false;
        return readFailure(what_, e);
    }
}

SnapshotReader::SnapshotReader(sqlite::Database db, std::string what) : db_(std::move(db)), what_(std::move(what)) {}

SnapshotReader::~SnapshotReader() = default;

Result<std::unique_ptr<SnapshotReader>> SnapshotReader::Open(const std::filesystem::path& path,
                                                             std::string_view displayName) {
    auto db = OpenOurDatabase(path, kSnapshotAppId, "The SnapShot " + std::string(displayName));
    if (!db) return db.status();
    std::string what = "the SnapShot " + std::string(displayName) + " (" + path.string() + ")";
    return std::unique_ptr<SnapshotReader>(new SnapshotReader(std::move(db.value()), std::move(what)));
}

Result<std::int64_t> SnapshotReader::FolderCount() {
    try {
        auto count = db_.prepare(kFolderCount);
        return count.step() ? count.integer(0) : 0;
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Result<SnapshotCursor*> SnapshotReader::Folders() {
    try {
        if (!folders_) folders_.emplace(db_.prepare(kFolderList), what_);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    if (Status started = folders_->Start(); !started) return started;
    return &*folders_;
}

Status SnapshotReader::ReadFolder(std::string_view put, FolderFiles& files) {
    files.Clear();
    try {
        if (!files_) files_.emplace(db_.prepare(kFileList));
        files_->reset();
        files_->bindStatic(1, put);
        while (files_->step()) files.Add(files_->text(0), files_->text(1), files_->text(2));
        files_->reset();
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    files.SortByName();
    return Status::Ok();
}

}  // namespace quorin
