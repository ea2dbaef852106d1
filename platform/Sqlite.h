#pragma once
// RAII over the SQLite C API. Errors are thrown as sqlite::Error; the store layer catches them and
// turns them into Status values, so no exception leaves the engine.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quorin::sqlite {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }
    // The kind of failure, for the Status the store layer makes of it.
    StatusCode status() const;

private:
    int code_;
};

enum class OpenMode { ReadOnly, ReadWrite, Create };

class Statement;

class Database {
public:
    // Opens the database at exactly this path. Create makes a new file (or opens an existing one).
    Database(const std::filesystem::path& path, OpenMode mode);
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(std::string_view sql);
    Statement prepare(std::string_view sql);

    // PRAGMA application_id marks our files, so foreign or damaged ones are refused on open.
    std::int32_t applicationId();
    void setApplicationId(std::int32_t id);

    // Closes now and reports a failure instead of ignoring it in the destructor.
    void close();

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1. Text is copied by SQLite unless bound with bindStatic,
    // whose caller keeps the bytes alive until the next step or reset.
    Statement& bind(int index, std::string_view text);
    Statement& bindStatic(int index, std::string_view text);
    Statement& bind(int index, std::int64_t value);
    // Bytes that are no text (real names, reasons): stored as they are, never read as UTF-8; the
    // caller keeps them alive as for bindStatic.
    Statement& bindBlobStatic(int index, std::string_view bytes);
    Statement& bindNull(int index);

    // One step: true while a row is available, false when done.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    std::string_view text(int column) const;
    std::int64_t integer(int column) const;
    std::string_view blob(int column) const;
    bool isNull(int column) const;

private:
    void check(int rc) const;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool open_ = true;
};

}  // namespace quorin::sqlite
