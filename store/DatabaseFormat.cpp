/*
 * Opens a database file read-only after checking that it exists, is not empty and carries the
 * expected application id. For SnapShots it then reads the format number from user_version and
 * checks it against the tables present. Both functions turn sqlite::Error into a Result and report
 * a generic Failed code as Damaged. ReadSnapshotFormat needs an open connection, such as the one
 * OpenOurDatabase returns.
 */
#include "store/DatabaseFormat.h"

#include <iterator>
#include <system_error>

namespace quorin {

Result<sqlite::Database> OpenOurDatabase(const std::filesystem::path& path, std::int32_t appId,
                                         const std::string& what) {
    std::error_code ec;
    // A path that can't be checked sets ec and makes is_regular_file false, so it is reported as
    // missing.
    if (!std::filesystem::is_regular_file(path, ec))
        return Status::Fail(StatusCode::NotFound, what + " is missing: " + path.string());
    if (std::filesystem::file_size(path, ec) == 0)
        return Status::Fail(StatusCode::Damaged, what + " is empty: " + path.string());
    try {
        sqlite::Database db(path, sqlite::OpenMode::ReadOnly);
        if (db.applicationId() != appId)
            return Status::Fail(StatusCode::Damaged,
                                what + " is not a file of this program, or is damaged: " + path.string());
        // From here on the connection refuses writes, so reading can never change the file.
        db.exec("PRAGMA query_only = 1;");
        return db;
    } catch (const sqlite::Error& e) {
        // A file that can't be read at all is an I/O failure, not damage.
        const StatusCode code = e.status() == StatusCode::Failed ? StatusCode::Damaged : e.status();
        return Status::Fail(code, what + " is damaged and can't be read: " + path.string() + " (" + e.what() + ")");
    }
}

Result<int> ReadSnapshotFormat(sqlite::Database& db, const std::string& what, int newest) {
    try {
        auto pragma = db.prepare("PRAGMA user_version;");
        const std::int64_t version = pragma.step() ? pragma.integer(0) : 0;
        // Both bounds apply: a caller may pass a lower newest to refuse format 2, but no value of
        // newest lets a version above kSnapshotFormat2 through.
        if (version > newest || version > kSnapshotFormat2)
            return Status::Fail(StatusCode::NewerFormat, "Can't read " + what +
                                                             ": it was made by a newer version of Quorin (format " +
                                                             std::to_string(version) + ").");
        auto table = db.prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?;");
        // One prepared statement serves every name: bind, step, then reset so it can be bound
        // again.
        const auto present = [&](const char* name) {
            table.bind(1, name);
            const bool found = table.step() && table.integer(0) > 0;
            table.reset();
            return found;
        };
        const auto count = [&](const auto& names) {
            int found = 0;
            for (const char* name : names) found += present(name) ? 1 : 0;
            return found;
        };
        // A SnapShot of version 0 has none of the record's tables and one of version 1 all of them;
        // one of version 2 has all of its own and none of those it replaced. Anything else is a
        // damaged version number or a damaged schema.
        bool agree = false;
        // A negative version matches no branch, leaves agree false and is reported as Damaged.
        // Version 1 with only four of its five record tables also fails, because the count is 4,
        // not 5.
        if (version == kSnapshotFormat2)
            agree = count(kSnapshotTables2) == static_cast<int>(std::size(kSnapshotTables2)) &&
                    count(kSnapshotTablesGone2) == 0;
        else if (version == 1)
            agree = count(kSnapshotRecordTables) == static_cast<int>(std::size(kSnapshotRecordTables));
        else if (version == 0)
            agree = count(kSnapshotRecordTables) == 0;
        if (!agree)
            return Status::Fail(StatusCode::Damaged,
                                "Can't read " + what + ": it is damaged (its format and its tables don't agree).");
        return static_cast<int>(version);
    } catch (const sqlite::Error& e) {
        const StatusCode code = e.status() == StatusCode::Failed ? StatusCode::Damaged : e.status();
        return Status::Fail(code, "Can't read " + what + ": " + e.what());
    }
}

}  // namespace quorin
