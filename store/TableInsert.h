#pragma once
// The inserts of one table, many rows per statement: within one statement SQLite keeps its cursors
// where the last row went, so a row that belongs after it in the table or its index is placed
// without a search from the root. Shared by the SnapShot writers.
#include <cstddef>
#include <string>

#include "platform/Sqlite.h"

namespace quorin {

// Rows per statement.
inline constexpr int kRowsPerInsert = 128;

inline std::string InsertText(const char* head, int columns, int rows) {
    std::string row = "(?";
    for (int c = 1; c < columns; ++c) row += ",?";
    row += ")";
    std::string sql = head + row;
    for (int i = 1; i < rows; ++i) sql += "," + row;
    return sql + ";";
}

// kRowsPerInsert rows per statement, the rest one by one.
class TableInsert {
public:
    TableInsert(sqlite::Database& db, const char* head, int columns)
        : columns_(columns),
          one_(db.prepare(InsertText(head, columns, 1))),
          many_(db.prepare(InsertText(head, columns, kRowsPerInsert))) {}

    // bind(statement, first parameter - 1, row index, slot) binds one row; a slot's buffers live
    // until its statement has run.
    template <class Bind>
    void run(std::size_t count, Bind bind) {
        std::size_t at = 0;
        for (; at + kRowsPerInsert <= count; at += kRowsPerInsert) {
            for (int i = 0; i < kRowsPerInsert; ++i) bind(many_, columns_ * i, at + i, i);
            many_.run();
        }
        for (; at < count; ++at) {
            bind(one_, 0, at, 0);
            one_.run();
        }
    }

private:
    int columns_;
    sqlite::Statement one_, many_;
};

}  // namespace quorin
