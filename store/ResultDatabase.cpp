/*
 * Writes and reads the comparison result, an SQLite file. ResultWriter makes a fresh file and,
 * inside one transaction kept open until Finish, adds new and deleted file rows with statements
 * prepared once. PairMoves can then turn matching pairs of rows into Moved rows. ForEachRow pages
 * through all three tables so the caller can record explanations with MarkExplained and
 * SetExplanation, and Finish commits and closes. ResultReader opens the finished file under a
 * shared lock and serves folder lists, totals, files and moves through statements it prepares
 * lazily and caches; the unexplained-only filter is part of their SQL text, so changing it drops
 * the cached ones.
 */
#include "store/ResultDatabase.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/Sqlite.h"
#include "store/DatabaseFormat.h"

namespace quorin {

namespace {

// Any table other than New maps to the deleted table's name.
const char* tableName(ResultTable table) { return table == ResultTable::New ? "Spisok" : "SpisokDel"; }

// Keeps the SQLite error's status code and puts the context before its message, e.g. "Can't read
// the comparison result: <sqlite message>".
Status failure(const std::string& what, const sqlite::Error& e) {
    return Status::Fail(e.status(), what + ": " + e.what());
}

// A row of "SELECT FileName, Real, Package, Explained, Why".
ResultFile fileOf(const sqlite::Statement& row) {
    // A NULL Real becomes "", the same as a row written without a real path.
    ResultFile file{std::string(row.text(0)), row.isNull(1) ? std::string() : std::string(row.blob(1))};
    // Explained is NULL until explaining has run for the row; then `explained` stays empty and
    // package and why are not read.
    if (!row.isNull(3)) {
        file.explained = row.integer(3) != 0;
        file.package = row.text(2);
        file.why = row.text(4);
    }
    return file;
}

}  // namespace

// The writer's state: the connection, its one open transaction and the statements reused across
// calls.
struct ResultWriter::Impl {
    std::filesystem::path path;
    sqlite::Database db;
    // Begun in the constructor and committed only by Finish, so every insert, the move pairing and
    // every explanation share one transaction.
    std::optional<sqlite::Transaction> transaction;
    std::optional<sqlite::Statement> insertNew;
    std::optional<sqlite::Statement> insertDeleted;
    // Prepared by the first SetExplanation for that kind of row, indexed by
    // static_cast<int>(ResultRows).
    std::optional<sqlite::Statement> explain[3];  // by ResultRows
    // Whether a row of each table came with an identity: without both there is no move to find.
    bool identities[2] = {false, false};

    // The statements are prepared after kResultSchema runs because preparing an INSERT needs its
    // table to exist already.
    explicit Impl(const std::filesystem::path& p) : path(p), db(p, sqlite::OpenMode::Create) {
        // Scratch data: a crash loses nothing that a new comparison can't make again.
        db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
        db.setApplicationId(kResultAppId);
        db.exec(kResultSchema);
        transaction.emplace(db);
        insertNew.emplace(
            db.prepare("INSERT INTO Spisok (Put, FileName, FileSize, Real, Ino, MtimeNs, Links, Sha256, RealPut)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        insertDeleted.emplace(
            db.prepare("INSERT INTO SpisokDel (Put, FileName, FileSize, Real, Ino, MtimeNs, Links, Sha256, RealPut)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
};

ResultWriter::ResultWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ResultWriter::~ResultWriter() = default;

// symlink_status looks at the name itself, so a link is removed as a link and its target is left
// untouched.
Status DeleteResultFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    // Only our file is removed: a folder that happens to carry the name is left alone.
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return Status::Ok();
    // A remove that returns false without an error means the file was already gone, which counts
    // as success.
    if (!std::filesystem::remove(path, ec) && ec)
        return Status::Fail(CodeOf(ec), "Can't delete the comparison result " + path.string() + ": " + ec.message());
    return Status::Ok();
}

// Runs in this order: reject a folder, delete any old file, create the file anew, then open it as
// a database.
Result<std::unique_ptr<ResultWriter>> ResultWriter::Create(const std::filesystem::path& path) {
    std::error_code ec;
    // DeleteResultFile returns Ok and keeps a folder in place, so that case is caught here and
    // gets its own message.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)))
        return Status::Fail(StatusCode::Io, "Can't create the comparison result " + path.string() +
                                                ": a folder of that name is in the way");
    if (Status deleted = DeleteResultFile(path); !deleted) return deleted;
    // Made here, never through a link that appeared since: the database then opens our own file.
    auto made = CreateNewFile(path);
    if (!made) return made.status();
    // The call succeeded but returned false: something else holds the name, so nothing is opened.
    if (!*made)
        return Status::Fail(StatusCode::Io,
                            "Can't create the comparison result " + path.string() + ": another file took its name");
    // If opening or setting up the database throws, the half-made file is removed; a failure of
    // that delete is ignored and the SQLite error is reported instead.
    try {
        return std::unique_ptr<ResultWriter>(new ResultWriter(std::make_unique<Impl>(path)));
    } catch (const sqlite::Error& e) {
        (void)DeleteResultFile(path);
        return failure("Can't create the comparison result " + path.string(), e);
    }
}

// The views are bound without copying; they only need to last until run() finishes, inside this
// call.
Status ResultWriter::Add(ResultTable table, std::string_view put, std::string_view fileName, long long fileSize,
                         std::string_view real, const ResultIdentity* identity) {
    auto& insert = table == ResultTable::New ? *impl_->insertNew : *impl_->insertDeleted;
    try {
        insert.bindStatic(1, put).bindStatic(2, fileName).bind(3, static_cast<std::int64_t>(fileSize));
        // An empty real path is stored as NULL. Readers then see "", and RealPath skips the row.
        if (real.empty())
            insert.bindNull(4);
        else
            insert.bindBlobStatic(4, real);
        // RealPut is the real path up to and including its last '/'. For example, "a/b/c.txt"
        // gives "a/b/", and a folder row "a/b/" gives "a/b/". A real path with no '/' gives NULL.
        if (const auto slash = real.rfind('/'); slash == std::string_view::npos)
            insert.bindNull(9);
        else
            insert.bindBlobStatic(9, real.substr(0, slash + 1));
        // identity->size is not bound: the row's FileSize is the size that pairing compares.
        if (identity) {
            insert.bind(5, identity->ino).bind(6, identity->mtimeNs).bind(7, identity->links);
            if (identity->sha256)
                insert.bindBlobStatic(8, *identity->sha256);
            else
                insert.bindNull(8);
            // Records that this table now has at least one row with an identity, which
            // MayHoldMoves needs for both tables.
            impl_->identities[table == ResultTable::New ? 0 : 1] = true;
        } else {
            // Rows without an identity get NULL Ino and Sha256. The partial indexes leave them
            // out, and no equality join in the pairing can match them.
            insert.bindNull(5).bindNull(6).bindNull(7).bindNull(8);
        }
        insert.run();
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't write the comparison result " + impl_->path.string(), e);
    }
}

namespace {

// The indexes come after the inserts, which then never update them; they are partial, as most rows
// of a big comparison may carry no identity. "x IS NOT NULL" beside each "x =" lets the planner
// take them.
constexpr const char* kPairMoves =
    "CREATE INDEX SpisokIno ON Spisok (Ino) WHERE Ino IS NOT NULL;"
    "CREATE INDEX SpisokDelIno ON SpisokDel (Ino) WHERE Ino IS NOT NULL;"
    "CREATE INDEX SpisokSha256 ON Spisok (Sha256) WHERE Sha256 IS NOT NULL;"
    "CREATE INDEX SpisokDelSha256 ON SpisokDel (Sha256) WHERE Sha256 IS NOT NULL;"
    "CREATE TEMP TABLE Pair (Del INTEGER PRIMARY KEY, New INTEGER NOT NULL UNIQUE);"
    // A file with another link may have lost one name and kept another: no move.
    "INSERT INTO Pair (Del, New) SELECT d.Num, n.Num FROM SpisokDel AS d JOIN Spisok AS n"
    " ON n.Ino = d.Ino AND n.Ino IS NOT NULL"
    " WHERE d.Ino IS NOT NULL AND d.Links = 1 AND n.Links = 1 AND n.FileSize = d.FileSize AND n.MtimeNs = d.MtimeNs"
    " AND NOT EXISTS (SELECT 1 FROM SpisokDel AS x WHERE x.Ino = d.Ino AND x.Ino IS NOT NULL AND x.Num <> d.Num)"
    " AND NOT EXISTS (SELECT 1 FROM Spisok AS y WHERE y.Ino = n.Ino AND y.Ino IS NOT NULL AND y.Num <> n.Num);"
    // A file paired by its inode is neither a candidate nor a rival for a fingerprint.
    "UPDATE SpisokDel SET Sha256 = NULL WHERE Sha256 IS NOT NULL AND Num IN (SELECT Del FROM Pair);"
    "UPDATE Spisok SET Sha256 = NULL WHERE Sha256 IS NOT NULL AND Num IN (SELECT New FROM Pair);"
    // Blobs compare by their bytes, whatever the collation.
    "INSERT INTO Pair (Del, New) SELECT d.Num, n.Num FROM SpisokDel AS d JOIN Spisok AS n"
    " ON n.Sha256 = d.Sha256 AND n.Sha256 IS NOT NULL"
    " WHERE d.Sha256 IS NOT NULL AND n.FileSize = d.FileSize"
    " AND NOT EXISTS (SELECT 1 FROM SpisokDel AS x WHERE x.Sha256 = d.Sha256 AND x.Sha256 IS NOT NULL AND x.Num <> "
    "d.Num)"
    " AND NOT EXISTS (SELECT 1 FROM Spisok AS y WHERE y.Sha256 = n.Sha256 AND y.Sha256 IS NOT NULL AND y.Num <> n.Num);"
    // Written once, sorted, so that Num is the order the report lists them in.
    "INSERT INTO Moved (OldPut, OldName, OldReal, NewPut, NewName, NewReal, FileSize)"
    " SELECT d.Put, d.FileName, d.Real, n.Put, n.FileName, n.Real, n.FileSize"
    " FROM Pair AS p JOIN SpisokDel AS d ON d.Num = p.Del JOIN Spisok AS n ON n.Num = p.New"
    " ORDER BY d.Put, d.FileName, d.Num;"
    "DELETE FROM SpisokDel WHERE Num IN (SELECT Del FROM Pair);"
    "DELETE FROM Spisok WHERE Num IN (SELECT New FROM Pair);"
    "DROP TABLE Pair;";

}  // namespace

// Both flags are needed: a pair joins a deleted row to a new row, and each side needs an identity.
bool ResultWriter::MayHoldMoves() const { return impl_->identities[0] && impl_->identities[1]; }

// Runs the whole pairing script inside the writer's open transaction. For example, a deleted row
// and a new row with Ino 42, Links 1 on each, equal FileSize and MtimeNs, and no other row holding
// Ino 42 become one Moved row. If a second new row also held Ino 42, they would not pair by inode
// and could only pair through Sha256.
Status ResultWriter::PairMoves() {
    if (!MayHoldMoves()) return Status::Ok();
    try {
        impl_->db.exec(kPairMoves);
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't write the comparison result " + impl_->path.string(), e);
    }
}

// Pages through the rows: each table is read with "Num > last" in Num order, up to the number of
// rows still allowed.
Status ResultWriter::ForEachRow(
    RowCursor& from, std::size_t limit,
    const std::function<void(ResultRows, std::int64_t, std::string_view, std::string_view)>& visit) {
    try {
        std::size_t visited = 0;
        // With limit 0 the loop never runs and the cursor stays where it was.
        while (!from.done && visited < limit) {
            const char* query = from.rows == ResultRows::New       ? "SELECT Num, Real, NULL FROM Spisok"
                                : from.rows == ResultRows::Deleted ? "SELECT Num, Real, NULL FROM SpisokDel"
                                                                   : "SELECT Num, NewReal, OldReal FROM Moved";
            // The statement is prepared again on every pass, so rows changed by SetExplanation
            // between calls are read as they are now.
            auto select = impl_->db.prepare(std::string(query) + " WHERE Num > ? ORDER BY Num LIMIT ?;");
            select.bind(1, from.num).bind(2, static_cast<std::int64_t>(limit - visited));
            std::size_t got = 0;
            while (select.step()) {
                from.num = select.integer(0);
                ++got;
                // The views point into the current result row and are valid only during the
                // callback. New and Deleted select a literal NULL for the old path, so oldReal is
                // "".
                visit(from.rows, from.num, select.isNull(1) ? std::string_view() : select.blob(1),
                      select.isNull(2) ? std::string_view() : select.blob(2));
            }
            visited += got;
            // Fewer rows than asked means the table has run out. For example, with limit 100 and
            // 30 rows left in New, the next pass reads up to 70 rows of Deleted from Num 0. If a
            // table ends after exactly `limit` rows, the next call reads zero rows and moves on
            // then.
            if (visited < limit) {  // the table is through
                if (from.rows == ResultRows::Moved) {
                    from.done = true;
                } else {
                    from.rows = from.rows == ResultRows::New ? ResultRows::Deleted : ResultRows::Moved;
                    from.num = 0;
                }
            }
        }
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result " + impl_->path.string(), e);
    }
}

// Once this runs, fileOf and ForEachMove report explained=false for every row until SetExplanation
// changes it, and PackagesAsked becomes true if any row exists.
Status ResultWriter::MarkExplained() {
    try {
        impl_->db.exec(
            "UPDATE Spisok SET Explained = 0; UPDATE SpisokDel SET Explained = 0; UPDATE Moved SET Explained = 0;");
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't write the comparison result " + impl_->path.string(), e);
    }
}

// The statement is prepared once per kind of row and reused. A Num that matches no row updates
// nothing and still returns Ok.
Status ResultWriter::SetExplanation(ResultRows rows, std::int64_t num, std::string_view package, bool explained,
                                    std::string_view why) {
    try {
        auto& slot = impl_->explain[static_cast<int>(rows)];
        if (!slot) {
            const char* table = rows == ResultRows::New       ? "Spisok"
                                : rows == ResultRows::Deleted ? "SpisokDel"
                                                              : "Moved";
            slot.emplace(impl_->db.prepare(std::string("UPDATE ") + table +
                                           " SET Package = ?, Explained = ?, Why = ? WHERE Num = ?;"));
        }
        // Resets the statement before rebinding, because it was run by the previous call.
        slot->reset();
        if (package.empty())
            slot->bindNull(1);
        else
            slot->bind(1, package);
        slot->bind(2, static_cast<std::int64_t>(explained ? 1 : 0));
        if (why.empty())
            slot->bindNull(3);
        else
            slot->bind(3, why);
        slot->bind(4, num);
        slot->run();
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't write the comparison result " + impl_->path.string(), e);
    }
}

// Commits first, so every row is durable before any cleanup starts. The prepared statements belong
// to the connection, so they are released before it closes.
Status ResultWriter::Finish() {
    try {
        impl_->transaction->commit();
        impl_->transaction.reset();
        impl_->insertNew.reset();
        impl_->insertDeleted.reset();
        for (auto& slot : impl_->explain) slot.reset();
        impl_->db.close();
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't write the comparison result " + impl_->path.string(), e);
    }
}

// The reader's connection, its shared lock and its cached lookups. All of these live as long as
// the reader.
struct ResultReader::Impl {
    sqlite::Database db;
    // Marks the file as shown, so that a scan's clean-up of killed runs' files leaves it alone.
    FileLock inUse;
    // One prepared lookup per table and kind, reused for every folder of the report.
    // [table][whether the real folder is matched too]
    std::optional<sqlite::Statement> files[2][2];
    // The same layout as `files`, but the SQL ends in " LIMIT 1".
    std::optional<sqlite::Statement> firstFile[2][2];
    // RealPath's lookups, one per table; their SQL has no unexplained filter, so
    // SetUnexplainedOnly keeps them.
    std::optional<sqlite::Statement> realPath[2];
    // Read when a statement's SQL is built; statements already prepared keep the filter they were
    // built with.
    bool unexplainedOnly = false;

    const char* filter(const char* words) const { return unexplainedOnly ? words : ""; }
    // A folder's files, by its stored form and, when given, its real folder ("" for rows without one).
    sqlite::Statement& lookup(std::optional<sqlite::Statement> (&slots)[2][2], ResultTable table, std::string_view put,
                              const std::optional<std::string_view>& realFolder, const char* limit) {
        // Statements with and without the real-folder condition have different SQL, so each has
        // its own slot.
        std::optional<sqlite::Statement>& slot = slots[static_cast<int>(table)][realFolder ? 1 : 0];
        if (!slot)
            slot.emplace(db.prepare(std::string("SELECT FileName, Real, Package, Explained, Why FROM ") +
                                    tableName(table) + " WHERE Put=?" + (realFolder ? " AND RealPut IS ?" : "") +
                                    filter(" AND Explained IS NOT 1") + " ORDER BY 1 ASC" + limit + ";"));
        // The returned statement is reset and rebound for each folder. The caller steps it, and
        // its rows stay valid until the next lookup on the same slot.
        slot->reset();
        slot->bind(1, put);
        if (realFolder) {
            // An empty real folder stands for rows without one, so it is bound as NULL, the value
            // Add stored for them.
            if (realFolder->empty())
                slot->bindNull(2);
            else
                slot->bindBlobStatic(2, *realFolder);
        }
        return *slot;
    }
};

ResultReader::ResultReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ResultReader::~ResultReader() = default;

// The file must pass OpenOurDatabase's check before the lock is taken. The lock then stays in Impl
// for as long as the reader is open.
Result<std::unique_ptr<ResultReader>> ResultReader::Open(const std::filesystem::path& path) {
    auto db = OpenOurDatabase(path, kResultAppId, "The comparison result");
    if (!db) return db.status();
    auto inUse = FileLock::Share(path);
    if (!inUse) return inUse.status();
    auto impl = std::make_unique<Impl>(Impl{std::move(db.value()), std::move(inUse.value()), {}, {}, {}, false});
    return std::unique_ptr<ResultReader>(new ResultReader(std::move(impl)));
}

// Prepared on every call; each Put view is valid only during its callback. Returning false stops
// the loop and still gives Ok.
Status ResultReader::ForEachFolder(ResultTable table, const std::function<bool(std::string_view)>& visit) {
    try {
        auto folders = impl_->db.prepare(std::string("SELECT DISTINCT Put FROM ") + tableName(table) +
                                         impl_->filter(" WHERE Explained IS NOT 1") + " ORDER BY 1 ASC;");
        while (folders.step())
            if (!visit(folders.text(0))) break;
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

// Each folder's figures are views into the current row and are valid only during the callback.
Status ResultReader::ForEachFolderTotals(ResultTable table, const std::function<bool(const ResultFolder&)>& visit,
                                         FolderGrouping grouping) {
    try {
        // Grouped in the column's collation, so the groups are exactly the folders listed above. An
        // empty folder's own row has no file name and is no file.
        const bool real = grouping == FolderGrouping::Real;
        // SUM(FileName <> '') counts 1 for each named row and 0 for a folder's own row. For
        // example, a folder row plus two files gives files = 2. With Real grouping, column 4
        // orders twins by RealPut.
        auto folders = impl_->db.prepare(
            std::string("SELECT Put, SUM(FileName <> ''), SUM(FileSize)") + (real ? ", RealPut FROM " : " FROM ") +
            tableName(table) + impl_->filter(" WHERE Explained IS NOT 1") +
            (real ? " GROUP BY Put, RealPut ORDER BY 1, 4;" : " GROUP BY Put ORDER BY 1;"));
        while (folders.step()) {
            ResultFolder folder{folders.text(0), folders.integer(1), folders.integer(2)};
            // A NULL RealPut becomes "". The same value, passed back to Files or FirstFile, binds
            // as NULL and finds those rows.
            if (real) folder.realFolder = folders.isNull(3) ? std::string_view() : folders.blob(3);
            if (!visit(folder)) break;
        }
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

// Returns every matching row, including a folder's own nameless row. fileOf copies into strings,
// so the result outlives the statement.
Result<std::vector<ResultFile>> ResultReader::Files(ResultTable table, std::string_view put,
                                                    std::optional<std::string_view> realFolder) {
    try {
        auto& files = impl_->lookup(impl_->files, table, put, realFolder, "");
        std::vector<ResultFile> out;
        while (files.step()) out.push_back(fileOf(files));
        return out;
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

// No matching row gives an empty optional, not an error.
Result<std::optional<ResultFile>> ResultReader::FirstFile(ResultTable table, std::string_view put,
                                                          std::optional<std::string_view> realFolder) {
    try {
        auto& files = impl_->lookup(impl_->firstFile, table, put, realFolder, " LIMIT 1");
        if (!files.step()) return std::optional<ResultFile>();
        return std::optional<ResultFile>(fileOf(files));
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

// Num order is the order PairMoves wrote the moves in: old Put, then old name.
Status ResultReader::ForEachMove(const std::function<bool(const ResultMove&)>& visit) {
    try {
        auto moves = impl_->db.prepare(
            std::string("SELECT OldPut, OldName, OldReal, NewPut, NewName, NewReal, FileSize, Package, Explained, Why "
                        "FROM Moved") +
            impl_->filter(" WHERE Explained IS NOT 1") + " ORDER BY Num;");
        // Each stored path is its folder text followed by its name, built in buffers reused across
        // rows. The move's views into them are valid only during the callback.
        std::string oldPath, newPath;
        while (moves.step()) {
            oldPath.assign(moves.text(0)).append(moves.text(1));
            newPath.assign(moves.text(3)).append(moves.text(4));
            ResultMove move{oldPath, moves.isNull(2) ? std::string_view() : moves.blob(2), newPath,
                            moves.isNull(5) ? std::string_view() : moves.blob(5), moves.integer(6)};
            // As in fileOf: a NULL Explained leaves explained empty, and package and why are not
            // read.
            if (!moves.isNull(8)) {
                move.explained = moves.integer(8) != 0;
                move.package = moves.text(7);
                move.why = moves.text(9);
            }
            if (!visit(move)) break;
        }
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

// Setting the current value again is a no-op. Otherwise the cached file lookups are dropped,
// because the filter is part of their SQL; the next lookup prepares them again with the new
// filter.
void ResultReader::SetUnexplainedOnly(bool only) {
    if (impl_->unexplainedOnly == only) return;
    impl_->unexplainedOnly = only;
    for (auto* slots : {impl_->files, impl_->firstFile})
        for (int i = 0; i < 2; ++i)
            for (auto& slot : slots[i]) slot.reset();
}

// Explained becomes non-NULL only through MarkExplained or SetExplanation, so any non-NULL row in
// any of the three tables means explaining ran.
Result<bool> ResultReader::PackagesAsked() {
    try {
        auto asked = impl_->db.prepare(
            "SELECT EXISTS (SELECT 1 FROM Spisok WHERE Explained IS NOT NULL) OR EXISTS (SELECT 1 FROM SpisokDel WHERE "
            "Explained IS NOT NULL) OR EXISTS (SELECT 1 FROM Moved WHERE Explained IS NOT NULL);");
        return asked.step() && asked.integer(0) != 0;
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

// Names equal but for case are told apart: FileName is matched byte for byte.
Result<std::optional<std::string>> ResultReader::RealPath(ResultTable table, std::string_view put,
                                                          std::string_view fileName) {
    // Rows with a NULL Real are skipped, so a name that has only such rows gives an empty
    // optional. With more than one match, the first one found is returned.
    try {
        auto& slot = impl_->realPath[table == ResultTable::New ? 0 : 1];
        if (!slot)
            slot.emplace(impl_->db.prepare(std::string("SELECT Real FROM ") + tableName(table) +
                                           " WHERE Put=? AND FileName=? COLLATE BINARY AND Real IS NOT NULL LIMIT 1;"));
        // Resets the cached statement before rebinding; the Real blob is copied out before it can
        // be reset again.
        slot->reset();
        slot->bind(1, put).bind(2, fileName);
        if (!slot->step()) return std::optional<std::string>();
        return std::optional<std::string>(std::string(slot->blob(0)));
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

}  // namespace quorin
