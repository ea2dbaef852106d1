/*
 * Walks a format-2 SnapShot with two statements stepped side by side: one over Folder by Id, one
 * over File by (Folder, Name). One file row is always read ahead, and fileRow_ says whether it
 * exists. NextFolder first takes the current folder's unread files, so every row is checked and
 * added to the digest whether or not the caller reads it. Start must come first, and ReadFiles
 * gives rows only after NextFolder has returned true.
 */
#include "store/FactsPass.h"

#include <cstring>

#include "platform/Sqlite.h"
#include "store/RealPath.h"

namespace quorin {

namespace {

// Both in key order, so neither sorts: File's key is (Folder, Name).
constexpr const char* kFolders = "SELECT Id,Rel,Put FROM Folder ORDER BY Id;";
// takeFile reads these columns by index: 0 is Folder, 1 is Name, and so on through 11, Sha256.
constexpr const char* kFiles =
    "SELECT Folder,Name,Size,MtimeNs,CtimeNs,Mode,Uid,Gid,Ino,Links,Target,Sha256 FROM File ORDER BY Folder,Name;";

// A NULL column becomes nullopt, which keeps it apart from an empty BLOB.
std::optional<std::string_view> maybeBlob(const sqlite::Statement& s, int column) {
    return s.isNull(column) ? std::nullopt : std::optional<std::string_view>(s.blob(column));
}

// Names as bytes, the shorter first on a tie: the order of File's key for BLOBs.
int compareBytes(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    // With no common bytes, memcmp is skipped. For "ab" against "abc" the first two bytes match,
    // so the shorter one comes first and the result is -1.
    if (const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n); c != 0) return c;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

// The three byte fields go back to back into one buffer, and the row keeps offsets into it. With
// an empty buffer, name "a.txt", no target and a 32-byte Sha256 give name 0, target 5, sha256 5
// and end 37.
void FileFactsChunk::Add(const FileFacts& file) {
    Row row{};
    row.facts = file;
    row.name = bytes_.size();
    bytes_.append(file.name);
    row.target = bytes_.size();
    if (file.target) bytes_.append(*file.target);
    row.sha256 = bytes_.size();
    if (file.sha256) bytes_.append(*file.sha256);
    row.end = bytes_.size();
    row.hasTarget = file.target.has_value();
    row.hasSha256 = file.sha256.has_value();
    rows_.push_back(row);
}

// Each length is the gap to the next offset. hasTarget and hasSha256 keep a missing field apart
// from an empty one.
FileFacts FileFactsChunk::operator[](std::size_t i) const {
    const Row& row = rows_[i];
    FileFacts facts = row.facts;
    const char* at = bytes_.data();
    facts.name = {at + row.name, row.target - row.name};
    facts.target =
        row.hasTarget ? std::optional<std::string_view>({at + row.target, row.sha256 - row.target}) : std::nullopt;
    facts.sha256 =
        row.hasSha256 ? std::optional<std::string_view>({at + row.sha256, row.end - row.sha256}) : std::nullopt;
    return facts;
}

struct FactsPass::Rows {
    explicit Rows(sqlite::Database& db) : folders(db.prepare(kFolders)), files(db.prepare(kFiles)) {}
    sqlite::Statement folders, files;
};

FactsPass::FactsPass(sqlite::Database& db, std::string what, char letter)
    : rows_(std::make_unique<Rows>(db)), what_(std::move(what)), letter_(letter) {}

FactsPass::~FactsPass() = default;

Status FactsPass::damaged(const std::string& why) const {
    return Status::Fail(StatusCode::Damaged, "Can't read " + what_ + ": it is damaged (" + why + ").");
}

// On error fileRow_ becomes false, so every loop guarded by it stops.
Status FactsPass::stepFile() {
    try {
        fileRow_ = rows_->files.step();
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        fileRow_ = false;
        const StatusCode code = e.status() == StatusCode::Failed ? StatusCode::Damaged : e.status();
        return Status::Fail(code, "Can't read " + what_ + ": " + e.what());
    }
}

// Both statements restart from their first row, and the first file row is read ahead. A failed
// reset is always reported as Damaged.
Status FactsPass::Start() {
    try {
        rows_->folders.reset();
        rows_->files.reset();
    } catch (const sqlite::Error& e) {
        return Status::Fail(StatusCode::Damaged, "Can't read " + what_ + ": " + e.what());
    }
    inFolder_ = whole_ = false;
    folder_ = 0;
    lastRel_.clear();
    digest_.Clear();
    files_ = 0;
    return stepFile();
}

Status FactsPass::takeFile(FileFactsChunk* into) {
    const sqlite::Statement& s = rows_->files;
    const FileFacts file{s.blob(1),
                         s.integer(2),
                         s.integer(3),
                         s.integer(4),
                         static_cast<std::uint32_t>(s.integer(5)),
                         static_cast<std::uint32_t>(s.integer(6)),
                         static_cast<std::uint32_t>(s.integer(7)),
                         static_cast<std::uint64_t>(s.integer(8)),
                         static_cast<std::uint64_t>(s.integer(9)),
                         maybeBlob(s, 10),
                         maybeBlob(s, 11)};
    if (!IsEntryName(file.name)) return damaged("a file's name is empty or holds '/'");
    // The key gives BLOBs in byte order; a name stored as text would come before them all.
    if (!lastName_.empty() && compareBytes(lastName_, file.name) >= 0) return damaged("its files are out of order");
    // A folder's first file is compared with nothing, because NextFolder clears lastName_ and
    // IsEntryName has already refused empty names. A name equal to the previous one fails the
    // check, so no name repeats within a folder.
    lastName_.assign(file.name);
    digest_.AddFile2(folder_, file);
    ++files_;
    if (into) into->Add(file);
    return stepFile();
}

Result<bool> FactsPass::NextFolder(FolderFacts& folder) {
    sqlite::Statement& files = rows_->files;
    // Files the caller didn't read are taken without a chunk, so they still pass the order checks
    // and reach the digest.
    while (inFolder_ && fileRow_ && files.integer(0) == folder_)
        if (Status taken = takeFile(nullptr); !taken) return taken;
    bool found = false;
    try {
        // A file whose Folder is above the new Id just waits for its own folder, so folders
        // without files are allowed.
        found = rows_->folders.step();
    } catch (const sqlite::Error& e) {
        const StatusCode code = e.status() == StatusCode::Failed ? StatusCode::Damaged : e.status();
        return Status::Fail(code, "Can't read " + what_ + ": " + e.what());
    }
    // Files are in folder order too: one that comes before the next folder belongs to none.
    if (fileRow_ && (!found || files.integer(0) < rows_->folders.integer(0)))
        return damaged("a file's folder is missing");
    // whole_ is set only here, once the folders run out with no file left over.
    if (!found) {
        inFolder_ = false;
        whole_ = true;
        return false;
    }
    const sqlite::Statement& s = rows_->folders;
    const std::string_view rel = s.blob(1), put = s.text(2);
    if (!IsFolderRel(rel)) return damaged("a folder's path is not names joined by '/'");
    if (inFolder_ && CompareRel(lastRel_, rel) >= 0) return damaged("its folders are out of order");
    put_.clear();
    // The stored form is rebuilt from the letter and the real path and must match it byte for
    // byte. put_ is a member so its buffer is reused.
    AppendPutOfRel(put_, letter_, rel);
    if (put != put_) return damaged("a folder's stored form does not match its path");
    folder.id = s.integer(0);
    folder.rel.assign(rel);
    folder.put.assign(put);
    digest_.AddFolder2(folder.id, rel, put);
    lastRel_.assign(rel);
    lastName_.clear();
    folder_ = folder.id;
    inFolder_ = true;
    return true;
}

Status FactsPass::ReadFiles(FileFactsChunk& chunk, std::size_t maxFiles) {
    chunk.Clear();
    // The loop stops at maxFiles, at a file of another folder, or at the end of the rows. An empty
    // chunk means the folder is done.
    while (inFolder_ && fileRow_ && rows_->files.integer(0) == folder_ && chunk.size() < maxFiles)
        if (Status taken = takeFile(&chunk); !taken) return taken;
    return Status::Ok();
}

}  // namespace quorin
