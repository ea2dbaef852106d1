#include "store/SnapshotReader.h"

#include "platform/Sqlite.h"
#include "store/Collation.h"
#include "store/DatabaseFormat.h"

namespace quorin {

class RowCursor {
public:
    RowCursor(sqlite::Database& db, const char* sql) : statement(db.prepare(sql)) {}
    sqlite::Statement statement;
};

struct SnapshotReader::Connection {
    sqlite::Database db;
};

namespace {

// The rows of a folder come together in the index on Put (NOCASE, then insertion order), so one
// pass over that index gives every folder in order with no lookup per folder: with long folder
// texts, a lookup's per-row test of the range end costs more than reading the row. Names are
// sorted in memory per folder, as an ORDER BY FileName would sort them; a folder too large to hold
// is looked up on its own and sorted by the statement.
constexpr const char* kFolderRows = "SELECT Put,FileName,FileSize,FileLastModified FROM Spisok ORDER BY Put;";
constexpr const char* kFolderTexts = "SELECT Put FROM Spisok ORDER BY Put;";
constexpr const char* kFileCount = "SELECT COUNT(*) FROM Spisok;";
constexpr const char* kFolderFiles =
    "SELECT FileName,FileSize,FileLastModified FROM Spisok Where Put = ? ORDER BY FileName;";

Status readFailure(const std::string& what, const sqlite::Error& e) {
    // The statements are fixed, so one that fails on its own means the file is not as it should be.
    const StatusCode code = e.status() == StatusCode::Failed ? StatusCode::Damaged : e.status();
    return Status::Fail(code, "Can't read " + what + ": " + e.what());
}

// Most rows of a folder carry its text byte for byte, which is cheaper to test than NOCASE.
bool sameFolder(std::string_view a, std::string_view b) { return a == b || NoCaseCompare(a, b) == 0; }

// One step of a reading statement; damage found on the way ends the reading with a message.
Status stepRow(sqlite::Statement& statement, bool& row, const std::string& what) {
    try {
        row = statement.step();
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        row = false;
        return readFailure(what, e);
    }
}

}  // namespace

FolderScan::FolderScan(SnapshotReader& reader)
    : rows_(std::make_unique<RowCursor>(reader.db_->db, kFolderRows)), what_(reader.what_) {}

FolderScan::~FolderScan() = default;

Status FolderScan::Step() { return stepRow(rows_->statement, row_, what_); }

Status FolderScan::Start() {
    rows_->statement.reset();
    return Step();
}

Status FolderScan::Read(std::string& folder, FolderFiles& files, std::size_t maxFiles, std::size_t& total) {
    const sqlite::Statement& statement = rows_->statement;
    files.Clear();
    folder.assign(statement.text(0));
    total = 0;
    do {
        if (++total <= maxFiles) files.Add(statement.text(1), statement.text(2), statement.text(3));
        if (Status stepped = Step(); !stepped) return stepped;
    } while (row_ && sameFolder(statement.text(0), folder));
    if (total > maxFiles)
        files.Clear();
    else
        files.SortByName();
    return Status::Ok();
}

FileChunks::FileChunks(SnapshotReader& reader)
    : rows_(std::make_unique<RowCursor>(reader.db_->db, kFolderFiles)), what_(reader.what_) {}

FileChunks::~FileChunks() = default;

Status FileChunks::Step() { return stepRow(rows_->statement, row_, what_); }

Status FileChunks::Start(std::string_view put) {
    try {
        rows_->statement.reset();
        rows_->statement.bind(1, put);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    return Step();
}

Status FileChunks::Read(FolderFiles& chunk, std::size_t maxFiles) {
    const sqlite::Statement& statement = rows_->statement;
    chunk.Clear();
    while (row_ && chunk.size() < maxFiles) {
        chunk.Add(statement.text(0), statement.text(1), statement.text(2));
        if (Status stepped = Step(); !stepped) return stepped;
    }
    return Status::Ok();
}

SnapshotReader::SnapshotReader(std::unique_ptr<Connection> db, std::string what)
    : db_(std::move(db)), what_(std::move(what)) {}

SnapshotReader::~SnapshotReader() = default;

Result<std::unique_ptr<SnapshotReader>> SnapshotReader::Open(const std::filesystem::path& path,
                                                             std::string_view displayName) {
    auto db = OpenOurDatabase(path, kSnapshotAppId, "The SnapShot " + std::string(displayName));
    if (!db) return db.status();
    std::string what = "the SnapShot " + std::string(displayName) + " (" + path.string() + ")";
    auto connection = std::make_unique<Connection>(Connection{std::move(db.value())});
    return std::unique_ptr<SnapshotReader>(new SnapshotReader(std::move(connection), std::move(what)));
}

Result<std::int64_t> SnapshotReader::FolderCount() {
    try {
        auto texts = db_->db.prepare(kFolderTexts);
        std::int64_t count = 0;
        std::string last;
        while (texts.step()) {
            const std::string_view text = texts.text(0);
            if (count > 0 && sameFolder(text, last)) continue;
            last.assign(text);
            ++count;
        }
        return count;
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Status SnapshotReader::CheckDrive(char letter) {
    try {
        auto texts = db_->db.prepare(kFolderTexts);
        if (!texts.step()) return Status::Ok();  // no files: nothing names a drive
        const std::string_view first = texts.text(0);
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (first.size() >= 2 && first[1] == ':' && upper(first[0]) == upper(letter)) return Status::Ok();
        return Status::Fail(StatusCode::Damaged, "Can't compare " + what_ + ": its folders are on drive " +
                                                     std::string(first.substr(0, 2)) + ", not on drive " +
                                                     std::string(1, letter) + ":");
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Result<std::int64_t> SnapshotReader::FileCount() {
    try {
        auto count = db_->db.prepare(kFileCount);
        count.step();
        return count.integer(0);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Result<FolderScan*> SnapshotReader::Folders() {
    try {
        if (!folders_) folders_.emplace(*this);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    if (Status started = folders_->Start(); !started) return started;
    return &*folders_;
}

Result<FileChunks*> SnapshotReader::LargeFolder(std::string_view put) {
    try {
        if (!largeFolder_) largeFolder_.emplace(*this);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    if (Status started = largeFolder_->Start(put); !started) return started;
    return &*largeFolder_;
}

Result<std::optional<std::string>> SnapshotReader::RealFolder(std::string_view) { return std::optional<std::string>(); }

Status SnapshotReader::CheckDigest() { return Status::Ok(); }

}  // namespace quorin
