#include "store/SnapshotReader.h"

#include "platform/LocaleSeparators.h"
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
// is looked up on its own and sorted by the statement. A SnapShot of version 1 gives each file its
// Detail row too, by Num, which costs one lookup in Detail's own key per row.
constexpr const char* kFolderRows = "SELECT Put,FileName,FileSize,FileLastModified FROM Spisok ORDER BY Put;";
constexpr const char* kFolderRowsDetailed =
    "SELECT s.Put,s.FileName,s.FileSize,s.FileLastModified,d.Num,d.Name,d.Mode,d.Uid,d.Gid"
    " FROM Spisok s LEFT JOIN Detail d ON d.Num=s.Num ORDER BY s.Put;";
constexpr const char* kFolderTexts = "SELECT Put FROM Spisok ORDER BY Put;";
// Rows read in the table's order, when that is the index's order: no lookup of each row by its
// number, and Detail read alongside in the same order.
constexpr const char* kTableRows = "SELECT Put,FileName,FileSize,FileLastModified FROM Spisok ORDER BY Num;";
constexpr const char* kTableRowsNumbered =
    "SELECT Put,FileName,FileSize,FileLastModified,Num FROM Spisok ORDER BY Num;";
constexpr const char* kDetailRows = "SELECT Num,Name,Mode,Uid,Gid FROM Detail ORDER BY Num;";
constexpr const char* kFolderRowsInOrder = "SELECT Put,Real FROM Folder ORDER BY rowid;";
constexpr const char* kIndexFacts = "SELECT Put,Num FROM Spisok ORDER BY Put;";
constexpr const char* kFileCount = "SELECT COUNT(*) FROM Spisok;";
constexpr const char* kFolderFiles =
    "SELECT FileName,FileSize,FileLastModified FROM Spisok Where Put = ? ORDER BY FileName;";
constexpr const char* kFolderFilesDetailed =
    "SELECT s.FileName,s.FileSize,s.FileLastModified,d.Num,d.Name,d.Mode,d.Uid,d.Gid"
    " FROM Spisok s LEFT JOIN Detail d ON d.Num=s.Num WHERE s.Put = ? ORDER BY s.FileName;";
constexpr const char* kMade = "SELECT Utc,Zone,Version,Files,Folders,Bytes,Digest FROM Made;";
constexpr const char* kUnread = "SELECT Put,Reason FROM Unread;";
constexpr const char* kExcluded = "SELECT Put FROM Excluded;";
constexpr const char* kRealFolder = "SELECT Real FROM Folder WHERE Put = ?;";
constexpr const char* kMade2 = "SELECT Utc,Zone,Version,Files,Folders,Bytes,Digest,Root,Drive FROM Made;";
constexpr const char* kUnread2 = "SELECT Put,Rel,Reason FROM Unread;";
constexpr const char* kFingerprinted = "SELECT Put FROM Fingerprinted;";
constexpr const char* kUnhashed = "SELECT Folder,Name,Reason FROM Unhashed;";
constexpr const char* kFingerprints =
    "SELECT f.Rel,x.Name,x.Sha256,x.Size,x.MtimeNs,x.CtimeNs,x.Ino FROM File AS x JOIN Folder AS f ON f.Id = x.Folder"
    " WHERE x.Sha256 IS NOT NULL;";
constexpr const char* kUnhashedPlaces =
    "SELECT f.Rel,u.Name,u.Reason FROM Unhashed AS u JOIN Folder AS f ON f.Id = u.Folder;";
constexpr const char* kFileCount2 = "SELECT COUNT(*) FROM File;";
constexpr const char* kFolderCount2 = "SELECT COUNT(*) FROM Folder;";
constexpr const char* kFolderFileCount2 = "SELECT COUNT(*) FROM File WHERE Folder = ?;";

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

// The Detail columns of a row, from column `first` (Detail.Num) on; false when the file has none.
bool detailOf(const sqlite::Statement& statement, int first, FileDetail& detail) {
    if (statement.isNull(first)) return false;
    detail.name = statement.blob(first + 1);
    detail.mode = static_cast<std::uint32_t>(statement.integer(first + 2));
    detail.uid = static_cast<std::uint32_t>(statement.integer(first + 3));
    detail.gid = static_cast<std::uint32_t>(statement.integer(first + 4));
    return true;
}

const char* folderRowsOf(int version, bool tableInOrder) {
    if (tableInOrder) return version > 0 ? kTableRowsNumbered : kTableRows;
    return version > 0 ? kFolderRowsDetailed : kFolderRows;
}

}  // namespace

// Detail in number order beside Spisok in number order: row for row the same files.
class DetailRows {
public:
    explicit DetailRows(sqlite::Database& db) : rows_(db.prepare(kDetailRows)) {}
    void Restart() { rows_.reset(); }
    // The Detail of file `num`, the next in order; valid until the next call. Throws sqlite::Error.
    bool Next(std::int64_t num, FileDetail& detail) {
        return rows_.step() && rows_.integer(0) == num && detailOf(rows_, 0, detail);
    }

private:
    sqlite::Statement rows_;
};

// Table Folder in the order the walk entered the folders, which is the order the comparison asks
// for them in: each is found by reading on, and only one out of that order is looked up.
class FolderRows {
public:
    explicit FolderRows(sqlite::Database& db) : rows_(db.prepare(kFolderRowsInOrder)) { row_ = rows_.step(); }
    // The real path of `put` when the rows come to it in order. Throws sqlite::Error.
    std::optional<std::string> Find(std::string_view put) {
        while (row_ && NoCaseCompare(rows_.text(0), put) < 0) row_ = rows_.step();
        if (row_ && NoCaseCompare(rows_.text(0), put) == 0) return std::string(rows_.blob(1));
        return std::nullopt;
    }

private:
    sqlite::Statement rows_;
    bool row_ = false;
};

FolderScan::FolderScan(SnapshotReader& reader)
    : rows_(std::make_unique<RowCursor>(reader.db_->db,
                                        folderRowsOf(reader.version_, reader.facts_ && reader.facts_->tableInOrder))),
      details_(reader.version_ > 0 && reader.facts_ && reader.facts_->tableInOrder
                   ? std::make_unique<DetailRows>(reader.db_->db)
                   : nullptr),
      reader_(reader) {}

FolderScan::~FolderScan() = default;

Status FolderScan::Step() {
    Status stepped = stepRow(rows_->statement, row_, reader_.what_);
    if (stepped && !row_) reader_.passWhole_ = true;
    return stepped;
}

Status FolderScan::Start() {
    rows_->statement.reset();
    if (details_) details_->Restart();
    reader_.passDigest_.Clear();
    reader_.passRows_ = 0;
    reader_.passWhole_ = false;
    return Step();
}

Status FolderScan::Read(std::string& folder, FolderFiles& files, std::size_t maxFiles, std::size_t& total) {
    const sqlite::Statement& statement = rows_->statement;
    const bool detailed = reader_.version_ > 0;
    files.Clear();
    folder.assign(statement.text(0));
    total = 0;
    do {
        const std::string_view name = statement.text(1), size = statement.text(2), modified = statement.text(3);
        FileDetail detail;
        if (detailed) {
            bool found = false;
            try {
                found = details_ ? details_->Next(statement.integer(4), detail) : detailOf(statement, 4, detail);
            } catch (const sqlite::Error& e) {
                return readFailure(reader_.what_, e);
            }
            if (!found) return reader_.damaged("a file has no Detail row");
            reader_.passDigest_.AddFile(statement.text(0), name, size, modified, detail);
        }
        if (++total <= maxFiles) files.Add(name, size, modified, detailed ? &detail : nullptr);
        ++reader_.passRows_;
        if (Status stepped = Step(); !stepped) return stepped;
    } while (row_ && sameFolder(statement.text(0), folder));
    // The merge relies on ascending folders; a damaged index could give them in another order.
    if (row_ && NoCaseCompare(statement.text(0), folder) < 0) return reader_.damaged("its folders are out of order");
    if (total > maxFiles)
        files.Clear();
    else
        files.SortByName();
    return Status::Ok();
}

FileChunks::FileChunks(SnapshotReader& reader)
    : rows_(std::make_unique<RowCursor>(reader.db_->db, reader.version_ > 0 ? kFolderFilesDetailed : kFolderFiles)),
      reader_(reader) {}

FileChunks::~FileChunks() = default;

Status FileChunks::Step() { return stepRow(rows_->statement, row_, reader_.what_); }

Status FileChunks::Start(std::string_view put) {
    try {
        rows_->statement.reset();
        rows_->statement.bind(1, put);
    } catch (const sqlite::Error& e) {
        return readFailure(reader_.what_, e);
    }
    return Step();
}

Status FileChunks::Read(FolderFiles& chunk, std::size_t maxFiles) {
    const sqlite::Statement& statement = rows_->statement;
    const bool detailed = reader_.version_ > 0;
    chunk.Clear();
    while (row_ && chunk.size() < maxFiles) {
        FileDetail detail;
        if (detailed && !detailOf(statement, 3, detail)) return reader_.damaged("a file has no Detail row");
        chunk.Add(statement.text(0), statement.text(1), statement.text(2), detailed ? &detail : nullptr);
        if (Status stepped = Step(); !stepped) return stepped;
    }
    return Status::Ok();
}

SnapshotReader::SnapshotReader(std::unique_ptr<Connection> db, std::string what)
    : db_(std::move(db)), what_(std::move(what)) {}

SnapshotReader::~SnapshotReader() = default;

Result<std::unique_ptr<SnapshotReader>> SnapshotReader::Open(const std::filesystem::path& path,
                                                             std::string_view displayName, int newest) {
    auto db = OpenOurDatabase(path, kSnapshotAppId, "The SnapShot " + std::string(displayName));
    if (!db) return db.status();
    // Every page is read once, in order: a small cache loses nothing, and two SnapShots are open.
    try {
        db->exec("PRAGMA cache_size = -1024;");
    } catch (const sqlite::Error&) {}
    std::string what = "the SnapShot " + std::string(displayName) + " (" + path.string() + ")";
    auto version = ReadSnapshotFormat(*db, what, newest);
    if (!version) return version.status();
    auto connection = std::make_unique<Connection>(Connection{std::move(db.value())});
    std::unique_ptr<SnapshotReader> reader(new SnapshotReader(std::move(connection), std::move(what)));
    reader->version_ = *version;
    if (reader->version_ > 0)
        if (Status read = reader->readRecord(); !read) return read;
    return reader;
}

Status SnapshotReader::damaged(const std::string& why) const {
    return Status::Fail(StatusCode::Damaged, "Can't read " + what_ + ": it is damaged (" + why + ").");
}

// Made, then the folders the scan did not read or left out; version 2 adds the root, the drive
// letter, the Fingerprint list and the files it could not hash.
Status SnapshotReader::readRecord() {
    const bool two = version_ == kSnapshotFormat2;
    try {
        auto made = db_->db.prepare(two ? kMade2 : kMade);
        if (!made.step()) return damaged("its record of the scan is missing");
        MadeRecord record;
        record.utc = made.integer(0);
        record.zone = made.text(1);
        record.version = made.text(2);
        record.files = made.integer(3);
        record.folders = made.integer(4);
        record.bytes = made.integer(5);
        record.digest = static_cast<std::uint64_t>(made.integer(6));
        if (two) {
            record.root = made.blob(7);
            record.drive = made.text(8);
        }
        if (!made.isNull(0)) madeUtc_ = record.utc;
        if (made.step()) return damaged("it has more than one record of the scan");
        // Every stored form is made from the letter, so the rows can't be checked without it.
        if (two && (record.drive.size() != 1 || record.drive[0] < 'A' || record.drive[0] > 'Z'))
            return damaged("its record of the scan names no drive letter");
        made_ = std::move(record);

        auto excluded = db_->db.prepare(kExcluded);
        while (excluded.step()) excluded_.emplace_back(excluded.text(0));
        if (!two) {
            auto unread = db_->db.prepare(kUnread);
            while (unread.step()) unread_.push_back({std::string(unread.text(0)), std::string(unread.text(1))});
            return Status::Ok();
        }
        auto unread = db_->db.prepare(kUnread2);
        while (unread.step())
            unread2_.push_back({std::string(unread.text(0)), std::string(unread.blob(1)), std::string(unread.text(2))});
        auto fingerprinted = db_->db.prepare(kFingerprinted);
        while (fingerprinted.step()) fingerprinted_.emplace_back(fingerprinted.text(0));
        auto unhashed = db_->db.prepare(kUnhashed);
        while (unhashed.step())
            unhashed_.push_back({unhashed.integer(0), std::string(unhashed.blob(1)), std::string(unhashed.text(2))});
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Result<std::vector<UnhashedPlace>> SnapshotReader::UnhashedPlaces() {
    std::vector<UnhashedPlace> places;
    if (version_ != kSnapshotFormat2 || unhashed_.empty()) return places;
    try {
        auto rows = db_->db.prepare(kUnhashedPlaces);
        while (rows.step())
            places.push_back({std::string(rows.blob(0)), std::string(rows.blob(1)), std::string(rows.text(2))});
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    return places;
}

Result<std::vector<RecordedFingerprint>> SnapshotReader::Fingerprints() {
    std::vector<RecordedFingerprint> prints;
    if (version_ != kSnapshotFormat2) return prints;
    try {
        auto rows = db_->db.prepare(kFingerprints);
        while (rows.step())
            prints.push_back({std::string(rows.blob(0)), std::string(rows.blob(1)), std::string(rows.blob(2)),
                              rows.integer(3), rows.integer(4), rows.integer(5),
                              static_cast<std::uint64_t>(rows.integer(6))});
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    return prints;
}

// What the passes in the stored form ask of version 2 is for the comparison to give; until it
// does, asking is refused rather than answered from tables that are not there.
Status SnapshotReader::notStoredForm() const {
    return Status::Fail(
        StatusCode::Failed,
        "Can't read " + what_ + " in the stored form of format 1: it is of format " + std::to_string(version_) + ".");
}

Result<FactsPass*> SnapshotReader::RealFacts() {
    if (version_ != kSnapshotFormat2) return notStoredForm();
    try {
        if (!facts2_) facts2_.emplace(db_->db, what_, made_->drive[0]);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    if (Status started = facts2_->Start(); !started) return started;
    return &*facts2_;
}

Result<SnapshotReader::IndexFacts> SnapshotReader::Facts() {
    if (version_ == kSnapshotFormat2) return notStoredForm();
    if (facts_) return *facts_;
    try {
        auto rows = db_->db.prepare(kIndexFacts);  // the index alone: it holds each row's number
        IndexFacts facts;
        std::string last;
        std::int64_t lastNum = 0;
        while (rows.step()) {
            const std::int64_t num = rows.integer(1);
            if (facts.folders > 0 && num <= lastNum) facts.tableInOrder = false;
            lastNum = num;
            const std::string_view text = rows.text(0);
            if (facts.folders > 0 && sameFolder(text, last)) continue;
            last.assign(text);
            ++facts.folders;
        }
        facts_ = facts;
        return facts;
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Result<std::int64_t> SnapshotReader::FolderCount() {
    if (version_ == kSnapshotFormat2) {
        try {
            auto count = db_->db.prepare(kFolderCount2);
            count.step();
            return count.integer(0);
        } catch (const sqlite::Error& e) {
            return readFailure(what_, e);
        }
    }
    Result<IndexFacts> facts = Facts();
    if (!facts) return facts.status();
    return facts->folders;
}

Status SnapshotReader::CheckDrive(char letter) {
    if (version_ == kSnapshotFormat2) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (made_->drive[0] == upper(letter)) return Status::Ok();
        return Status::Fail(StatusCode::Damaged, "Can't compare " + what_ + ": its folders are on drive " +
                                                     made_->drive + ":, not on drive " + std::string(1, letter) + ":");
    }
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

Result<std::optional<char>> SnapshotReader::DriveLetter() {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (version_ == kSnapshotFormat2) return std::optional<char>(upper(made_->drive[0]));
    try {
        auto texts = db_->db.prepare(kFolderTexts);
        if (!texts.step()) return std::optional<char>();
        const std::string_view first = texts.text(0);
        if (first.size() >= 2 && first[1] == ':') return std::optional<char>(upper(first[0]));
        return std::optional<char>();
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Result<std::int64_t> SnapshotReader::FileCount() {
    try {
        auto count = db_->db.prepare(version_ == kSnapshotFormat2 ? kFileCount2 : kFileCount);
        count.step();
        return count.integer(0);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Result<FolderScan*> SnapshotReader::Folders() {
    // Known before the pass is made: it decides the order the pass reads the table in.
    if (Result<IndexFacts> facts = Facts(); !facts) return facts.status();
    try {
        if (!folders_) folders_.emplace(*this);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    if (Status started = folders_->Start(); !started) return started;
    return &*folders_;
}

Result<StoredForm2*> SnapshotReader::StoredForm() {
    if (version_ != kSnapshotFormat2) return notStoredForm();
    try {
        // The separators a scan on this machine would write: the texts meet those of an older
        // SnapShot made here.
        if (!stored2_) stored2_.emplace(db_->db, what_, *made_, LocaleSeparators());
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    if (Status started = stored2_->Start(); !started) return started;
    return &*stored2_;
}

Result<std::int64_t> SnapshotReader::FolderFileCount(std::int64_t folderId) {
    try {
        auto count = db_->db.prepare(kFolderFileCount2);
        count.bind(1, folderId);
        count.step();
        return count.integer(0);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Result<FileChunks*> SnapshotReader::LargeFolder(std::string_view put) {
    if (version_ == kSnapshotFormat2) return notStoredForm();
    try {
        if (!largeFolder_) largeFolder_.emplace(*this);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    if (Status started = largeFolder_->Start(put); !started) return started;
    return &*largeFolder_;
}

Result<std::optional<std::string>> SnapshotReader::RealFolder(std::string_view put) {
    if (version_ == 0) return std::optional<std::string>();
    if (version_ == kSnapshotFormat2) return notStoredForm();
    try {
        if (!folderRows_) folderRows_ = std::make_unique<FolderRows>(db_->db);
        if (std::optional<std::string> inOrder = folderRows_->Find(put)) return inOrder;
        if (!realFolder_) realFolder_ = std::make_unique<RowCursor>(db_->db, kRealFolder);
        sqlite::Statement& lookup = realFolder_->statement;
        lookup.reset();
        lookup.bind(1, put);
        std::optional<std::string> real;
        if (lookup.step()) real.emplace(lookup.blob(0));
        lookup.reset();
        return real;
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
}

Status SnapshotReader::CheckDigest() {
    if (version_ == 0) return Status::Ok();
    if (version_ == kSnapshotFormat2) return checkDigest2();
    if (!passWhole_) return Status::Fail(StatusCode::Failed, "Can't check " + what_ + ": its files were not all read.");
    RowDigest digest = passDigest_;
    for (const UnreadFolder& u : unread_) digest.AddUnread(u.put, u.reason);
    for (const std::string& put : excluded_) digest.AddExcluded(put);
    try {
        DigestFolderTable(db_->db, digest);
    } catch (const sqlite::Error& e) {
        return readFailure(what_, e);
    }
    if (digest.value() != made_->digest || passRows_ != made_->files) return damaged("its rows don't match its record");
    return Status::Ok();
}

Status SnapshotReader::checkDigest2() {
    if (!facts2_ || !facts2_->Whole())
        return Status::Fail(StatusCode::Failed, "Can't check " + what_ + ": its files were not all read.");
    RowDigest digest = facts2_->Digest();
    for (const UnreadFolder2& u : unread2_) digest.AddUnread2(u.put, u.rel, u.reason);
    for (const std::string& put : excluded_) digest.AddExcluded(put);
    for (const std::string& put : fingerprinted_) digest.AddFingerprinted(put);
    for (const UnhashedFile& u : unhashed_) digest.AddUnhashed(u.folder, u.name, u.reason);
    if (digest.value() != made_->digest || facts2_->Files() != made_->files)
        return damaged("its rows don't match its record");
    return Status::Ok();
}

}  // namespace quorin
