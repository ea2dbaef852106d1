/*
 * Reads a version-2 SnapShot's file rows through one joined query, ordered by folder text and name
 * under NOCASE, and hands them out one stored folder text at a time, each row turned into the
 * texts a version-1 scan wrote. Start resets the statement and steps onto the first row. Each Read
 * then takes every row whose folder text matches that row's text, leaving the cursor on the next
 * group's first row, and AtEnd tells when none remain. The flag row_ is the shared cursor state; a
 * read error clears it, so the walk ends.
 */
#include "store/StoredForm2.h"

#include <charconv>
#include <ctime>

#include "platform/Sqlite.h"
#include "platform/TimeZone.h"
#include "store/Collation.h"
#include "store/SnapshotTexts.h"

namespace quorin {

namespace {

// NOCASE folds ASCII letters itself, so the real name orders as its upper-cased form would. Twin
// names keep the walk's order, as a version-1 scan inserted them.
constexpr const char* kRows =
    "SELECT d.Put,f.Name,f.Size,f.MtimeNs,f.Mode,f.Uid,f.Gid,d.Rel FROM File f JOIN Folder d ON d.Id=f.Folder"
    " ORDER BY d.Put COLLATE NOCASE,CAST(f.Name AS TEXT) COLLATE NOCASE,d.Id,f.Name;";
// Folders with no file rows are left out, as Read never meets them.
constexpr const char* kFolderCount =
    "SELECT COUNT(DISTINCT d.Put) FROM Folder d WHERE EXISTS (SELECT 1 FROM File f WHERE f.Folder=d.Id);";

// Whole seconds towards the past: -1 ns is second -1.
std::int64_t floorSeconds(std::int64_t ns) {
    // C++ division truncates towards zero, so a negative remainder steps one back: -1 gives q 0,
    // remainder -1, so -1; -1500000000 gives -2.
    const std::int64_t q = ns / 1000000000;
    return (ns % 1000000000 < 0) ? q - 1 : q;
}

}  // namespace

struct StoredForm2::Rows {
    // The query is prepared once and reused by every Start. An empty zone here makes Read use
    // Format instead of FormatAt.
    Rows(sqlite::Database& db, const MadeRecord& made, DateTimeSeparators separators)
        : db(db), rows(db.prepare(kRows)), zone(TimeZone::Load(made.zone)), dates(separators) {}
    sqlite::Database& db;
    sqlite::Statement rows;
    // The zone the scan ran in; one this machine does not know reads in the machine's own.
    std::optional<TimeZone> zone;
    ModifiedTimeText dates;
    std::string name;
};

StoredForm2::StoredForm2(sqlite::Database& db, std::string what, const MadeRecord& made, DateTimeSeparators separators)
    : rows_(std::make_unique<Rows>(db, made, separators)), what_(std::move(what)) {}

StoredForm2::~StoredForm2() = default;

// A non-SQLite exception, or a plain Failed, becomes Damaged; any other SQLite code passes
// through. The text reads "Can't read <what>: <error>".
Status StoredForm2::failure(const char* doing, const std::exception& e) const {
    const auto* sql = dynamic_cast<const sqlite::Error*>(&e);
    const StatusCode code = !sql || sql->status() == StatusCode::Failed ? StatusCode::Damaged : sql->status();
    return Status::Fail(code, std::string("Can't ") + doing + " " + what_ + ": " + e.what());
}

// A fresh statement each call, so the open walk over rows keeps its place.
Result<std::int64_t> StoredForm2::FolderCount() {
    try {
        auto count = rows_->db.prepare(kFolderCount);
        count.step();
        return count.integer(0);
    } catch (const sqlite::Error& e) {
        return failure("read", e);
    }
}

Status StoredForm2::step() {
    try {
        row_ = rows_->rows.step();
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        row_ = false;
        return failure("read", e);
    }
}

// Resetting first lets Start run the walk again from the top after an earlier pass.
Status StoredForm2::Start() {
    try {
        rows_->rows.reset();
    } catch (const sqlite::Error& e) {
        return failure("read", e);
    }
    return step();
}

// Expects a row in hand (after Start, while not AtEnd), since the group's text and rel come from
// the current row before the loop checks row_.
Status StoredForm2::Read(std::string& put, FolderFiles& files, std::optional<std::string>& rel) {
    files.Clear();
    const sqlite::Statement& s = rows_->rows;
    put.assign(s.text(0));
    rel.emplace(s.blob(7));
    char size[kRowTextBuffer];
    char date[kRowTextBuffer];
    // The group ends at the first row whose folder text differs beyond case, or at the end of the
    // rows.
    while (row_ && NoCaseCompare(s.text(0), put) == 0) {
        rows_->name.clear();
        // The name is upper-cased from the raw bytes, since it is stored as a blob.
        AppendUpperAscii(rows_->name, s.blob(1));
        const std::size_t sizeLength =
            static_cast<std::size_t>(std::to_chars(size, size + sizeof size, s.integer(2)).ptr - size);
        const std::int64_t seconds = floorSeconds(s.integer(3));
        // With a known zone, the offset is looked up at that very second; otherwise Format writes
        // it without one.
        const std::size_t dateLength = rows_->zone
                                           ? rows_->dates.FormatAt(seconds, rows_->zone->OffsetAt(seconds), date)
                                           : rows_->dates.Format(seconds, date);
        const FileDetail detail{s.blob(1), static_cast<std::uint32_t>(s.integer(4)),
                                static_cast<std::uint32_t>(s.integer(5)), static_cast<std::uint32_t>(s.integer(6))};
        files.Add(rows_->name, {size, sizeLength}, {date, dateLength}, &detail);
        // A failed step returns at once, with files holding only the rows read so far.
        if (Status stepped = step(); !stepped) return stepped;
    }
    // Already in order; the sort of equal names keeps it.
    files.SortByName();
    return Status::Ok();
}

}  // namespace quorin
