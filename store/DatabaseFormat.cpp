#include "store/DatabaseFormat.h"

#include <system_error>

namespace quorin {

Result<sqlite::Database> OpenOurDatabase(const std::filesystem::path& path, std::int32_t appId,
                                         const std::string& what) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Status::Fail(StatusCode::NotFound, what + " is missing: " + path.string());
    if (std::filesystem::file_size(path, ec) == 0)
        return Status::Fail(StatusCode::Damaged, what + " is empty: " + path.string());
    try {
        sqlite::Database db(path, sqlite::OpenMode::ReadOnly);
        if (db.applicationId() != appId)
            return Status::Fail(StatusCode::Damaged,
                                what + " is not a file of this program, or is damaged: " + path.string());
        db.exec("PRAGMA query_only = 1;");
        return db;
    } catch (const sqlite::Error& e) {
        // A file that can't be read at all is an I/O failure, not damage.
        const StatusCode code = e.status() == StatusCode::Failed ? StatusCode::Damaged : e.status();
        return Status::Fail(code, what + " is damaged and can't be read: " + path.string() + " (" + e.what() + ")");
    }
}

}  // namespace quorin
