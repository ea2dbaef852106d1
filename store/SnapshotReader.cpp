#include "store/SnapshotReader.h"

#include "store/DatabaseFormat.h"

namespace quorin {

namespace {

constexpr const char* kFolderList = "SELECT DISTINCT Put FROM Spisok ORDER BY 1 ASC;";
constexpr const char* kFolderCount = "SELECT COUNT(DISTINCT Put) FROM Spisok;";
constexpr const char* kFileList =
    "SELECT FileName,FileSize,FileLastModified FROM Spisok Where Put = ? ORDER BY FileName;";
constexpr const char* kFileCount = "SELECT COUNT(*) FROM Spisok Where Put = ?;";

Status readFailure(const std::string& what, const sqlite::Error& e) {
    return Status::Fail("Can't read " + what + ": " + e.what());
}

}  // namespace

SnapshotCursor::SnapshotCursor(sqlite::Statement statement, const std::string& what)
    : statement_(std::move(statement)), what_(what) {}

Status SnapshotCursor::Start(std::optional<std::string_view> put) {
    row_ = false;
    try {
        statement_.reset();
        if (put) statement_.bind(1, *put);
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

Result<std::int64_t> SnapshotReader::Count(std::optional<sqlite::Statement>& slot, const char* sql,
                                           std::optional<std::string_view> put) {
    try {
        if (!slot) slot.emplace(db_.prepare(sql));
        slot->reset();
        if (put) slot->bind(1, *put);
        const std::int64_t count = slot->step() ? slot->integer(0) : 0;
        slot->reset();
        return count;
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Result<std::int64_t> SnapshotReader::FolderCount() { return Count(folderCount_, kFolderCount, std::nullopt); }

Result<std::int64_t> SnapshotReader::FileCount(std::string_view put) { return Count(fileCount_, kFileCount, put); }

Result<SnapshotCursor*> SnapshotReader::Folders() {
    try {
        if (!folders_) folders_.emplace(db_.prepare(kFolderList), what_);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    if (Status started = folders_->Start(std::nullopt); !started) return started;
    return &*folders_;
}

Result<SnapshotCursor*> SnapshotReader::Files(std::string_view put) {
    try {
        if (!files_) files_.emplace(db_.prepare(kFileList), what_);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    if (Status started = files_->Start(put); !started) return started;
    return &*files_;
}

}  // namespace quorin
