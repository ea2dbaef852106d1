#pragma once
// Writes SnapShots for tests directly in the stored format: the schema, the index and our
// application id, with rows in the order given (the readers sort for themselves).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Sqlite.h"
#include "store/DatabaseFormat.h"
#include "store/SnapshotStore.h"

namespace quorin::test {

struct FileRow {
    std::string put;
    std::string name;
    std::string size = "1";
    std::string modified = "01/01/2026 10:00:00";
};

inline void WriteSnapshotFile(const std::filesystem::path& path, const std::vector<FileRow>& rows) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    sqlite::Database db(path, sqlite::OpenMode::Create);
    db.setApplicationId(kSnapshotAppId);
    db.exec(kSnapshotSchema);
    db.exec(kSnapshotIndex);
    sqlite::Transaction transaction(db);
    auto insert = db.prepare("INSERT INTO Spisok (Put, FileName, FileSize, FileLastModified) VALUES (?, ?, ?, ?)");
    for (const FileRow& row : rows) {
        insert.bind(1, row.put).bind(2, row.name).bind(3, row.size).bind(4, row.modified);
        insert.run();
    }
    transaction.commit();
}

inline void WriteSnapshot(const SnapshotStore& store, char letter, const std::string& displayName,
                          const std::vector<FileRow>& rows) {
    WriteSnapshotFile(store.SnapshotPath(letter, displayName), rows);
}

}  // namespace quorin::test
