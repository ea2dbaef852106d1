/*
 * Wraps SQLite connections, prepared statements and transactions in owning objects that throw
 * sqlite::Error on any failure. A Database opens a file and hands out Statements that borrow its
 * raw connection handle, so each Statement must be destroyed before its Database closes. Bind,
 * step and the column readers then work on one row at a time. A Transaction issues BEGIN when
 * built and ROLLBACK when destroyed, unless its commit succeeded. Library-wide settings are
 * applied once, before the first connection opens.
 */
#include "platform/Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace quorin::sqlite {

namespace {

// Prefers the connection's own last message, which is more specific, over the generic text for the
// code; with no connection only the code's text is available. An empty detail is dropped, so the
// message never ends in a bare colon.
[[noreturn]] void fail(sqlite3* db, int rc, const std::string& what) {
    std::string message = what;
    const char* detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (detail && *detail) message += ": " + std::string(detail);
    throw Error(rc, message);
}

// A sort that outgrows memory (a large folder's names) spills to temporary files in runs of at
// least this many pages. SQLite's default of 250 pages is 16 MiB with a SnapShot's 64 KiB pages,
// per sort and per SnapShot: 16 pages keep a run at 1 MiB. Set before the library's first use.
// Nothing here asks the library how much memory it uses, and keeping that count takes a lock
// shared by every thread at each of its allocations.
void configureOnce() {
    // A function-local static runs the lambda once, even across threads, so the settings are
    // applied before any connection exists, as sqlite3_config requires; on failure the library
    // keeps its defaults.
    static const bool configured = [] {
        const bool pma = sqlite3_config(SQLITE_CONFIG_PMASZ, 16u) == SQLITE_OK;
        const bool counted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
        return pma && counted;
    }();
    (void)configured;
}

}  // namespace

StatusCode Error::status() const {
    // Extended result codes are on (see the constructor), so the low byte gives the primary code:
    // SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR, which maps to Io.
    switch (code_ & 0xff) {
        case SQLITE_FULL:
            return StatusCode::NoSpace;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return StatusCode::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StatusCode::Busy;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return StatusCode::Io;
        default:
            return StatusCode::Failed;
    }
}

Database::Database(const std::filesystem::path& path, OpenMode mode) {
    configureOnce();
    // NOMUTEX drops the connection's own locking, so one Database and its Statements must be used
    // by one thread at a time.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
        case OpenMode::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case OpenMode::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE;
            break;
        case OpenMode::Create:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
    }
    // The library may read a name that starts with "file:" as a URI; a path is always a path.
    std::string name = path.string();
    // For example "file:x.db" is opened as "./file:x.db", which the library takes as a plain
    // relative path.
    if (name.rfind("file:", 0) == 0) name = "./" + name;
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The library usually returns a handle even when opening fails; it carries the message and
        // must still be closed, so the message is copied before the close frees it.
        std::string message = sqlite3_errmsg(db_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw Error(rc, "Can't open " + path.string() + ": " + message);
    }
    // From here on, codes come in their extended form, which Error::status reduces again.
    sqlite3_extended_result_codes(db_, 1);
}

Database::~Database() {
    if (db_) sqlite3_close_v2(db_);
}

Database::Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        // A noexcept move can't report a close failure; close_v2 defers the real close until the
        // connection's statements are finalized.
        if (db_) sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

void Database::close() {
    if (!db_) return;
    // Unlike close_v2 in the destructor, plain sqlite3_close refuses with SQLITE_BUSY while any
    // Statement of this connection is alive; the handle then stays open and owned.
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) fail(db_, rc, "Can't close the database");
    db_ = nullptr;
}

void Database::exec(std::string_view sql) {
    char* message = nullptr;
    const std::string text(sql);
    // Runs every statement in the text in order, stopping at the first error; the message the
    // library allocates must be freed with sqlite3_free.
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string detail = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw Error(rc, detail);
    }
}

Statement Database::prepare(std::string_view sql) { return Statement(db_, sql); }

std::int32_t Database::applicationId() {
    Statement s = prepare("PRAGMA application_id;");
    return s.step() ? static_cast<std::int32_t>(s.integer(0)) : 0;
}

void Database::setApplicationId(std::int32_t id) { exec("PRAGMA application_id = " + std::to_string(id) + ";"); }

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // Only the first statement in sql is prepared, since the tail pointer is not asked for.
    // Passing the size means sql need not be null-terminated.
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, "Can't prepare statement");
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        // db_ is copied, not cleared, because it is only borrowed for error messages.
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) fail(db_, rc, "Can't bind value");
}

Statement& Statement::bind(int index, std::string_view text) {
    check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindStatic(int index, std::string_view text) {
    check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bindBlobStatic(int index, std::string_view bytes) {
    check(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC));
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(sqlite3_bind_null(stmt_, index));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail never returns, so no value is needed after it; SQLITE_BUSY and every other error arrive
    // here as an Error.
    fail(db_, rc, "Database error");
}

void Statement::run() {
    while (step()) {}
    // Resetting after the last step releases the statement and clears its bindings, so it can be
    // bound and run again.
    reset();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // Clearing sets every parameter back to NULL, so a value bound for one run never carries into
    // the next.
    sqlite3_clear_bindings(stmt_);
}

std::string_view Statement::text(int column) const {
    // A NULL column yields a null pointer and so an empty view. The text is fetched before its
    // length, and the view lasts only until the next step, reset or finalize.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!p) return {};
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string_view Statement::blob(int column) const {
    // A zero-length blob also comes back as a null pointer, giving the same empty view as NULL;
    // isNull tells them apart.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    if (!p) return {};
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN"); }

Transaction::~Transaction() {
    // A commit that threw leaves open_ set, so that transaction is rolled back here.
    if (!open_) return;
    try {
        db_.exec("ROLLBACK");
    } catch (const Error&) {
        // Nothing more can be done from a destructor; the file is left as SQLite rolled it back.
    }
}

void Transaction::commit() {
    // open_ is cleared only once COMMIT has succeeded.
    db_.exec("COMMIT");
    open_ = false;
}

}  // namespace quorin::sqlite
