#include "store/DatabaseFormat.h"

#include <system_error>

namespace quorin {

Result<sqlite::Database> OpenOurDatabase(const std::filesystem::path& path, std::int32_t appId,
                                         const std::string& what) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Status::Fail(what + " is missing: " + path.string());
    if (std::filesystem::file_size(path, ec) == 0) return Status::Fail(what + " is empty: " + path.string());
    try {
        sqlite::Database db(path, sqlite::OpenMode::ReadOnly);
        if (db.applicationId() != appId)
            return Status::Fail(what + " is not a file of this program, or is damaged: " + path.string());
        db.exec("PRAGMA query_only = 1;");
        return db;
    } catch (const sqlite::Error& e) {
        return Status::Fail(what + " is damaged and can't be read: " + path.string() + " (" + e.what() + ")");
    }
}

}  // namespace quorin
