#include "store/ResultDatabase.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/Sqlite.h"
#include "store/DatabaseFormat.h"

namespace quorin {

namespace {

const char* tableName(ResultTable table) { return table == ResultTable::New ? "Spisok" : "SpisokDel"; }

Status failure(const std::string& what, const sqlite::Error& e) {
    return Status::Fail(e.status(), what + ": " + e.what());
}

}  // namespace

struct ResultWriter::Impl {
    std::filesystem::path path;
    sqlite::Database db;
    std::optional<sqlite::Transaction> transaction;
    std::optional<sqlite::Statement> insertNew;
    std::optional<sqlite::Statement> insertDeleted;

    explicit Impl(const std::filesystem::path& p) : path(p), db(p, sqlite::OpenMode::Create) {
        // Scratch data: a crash loses nothing that a new comparison can't make again.
        db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
        db.setApplicationId(kResultAppId);
        db.exec(kResultSchema);
        transaction.emplace(db);
        insertNew.emplace(db.prepare("INSERT INTO Spisok (Put, FileName, FileSize, Real) VALUES (?, ?, ?, ?)"));
        insertDeleted.emplace(db.prepare("INSERT INTO SpisokDel (Put, FileName, FileSize, Real) VALUES (?, ?, ?, ?)"));
    }
};

ResultWriter::ResultWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ResultWriter::~ResultWriter() = default;

Status DeleteResultFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    // Only our file is removed: a folder that happens to carry the name is left alone.
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return Status::Ok();
    if (!std::filesystem::remove(path, ec) && ec)
        return Status::Fail(CodeOf(ec), "Can't delete the comparison result " + path.string() + ": " + ec.message());
    return Status::Ok();
}

Result<std::unique_ptr<ResultWriter>> ResultWriter::Create(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)))
        return Status::Fail(StatusCode::Io, "Can't create the comparison result " + path.string() +
                                                ": a folder of that name is in the way");
    if (Status deleted = DeleteResultFile(path); !deleted) return deleted;
    // Made here, never through a link that appeared since: the database then opens our own file.
    auto made = CreateNewFile(path);
    if (!made) return made.status();
    if (!*made)
        return Status::Fail(StatusCode::Io,
                            "Can't create the comparison result " + path.string() + ": another file took its name");
    try {
        return std::unique_ptr<ResultWriter>(new ResultWriter(std::make_unique<Impl>(path)));
    } catch (const sqlite::Error& e) {
        (void)DeleteResultFile(path);
        return failure("Can't create the comparison result " + path.string(), e);
    }
}

Status ResultWriter::Add(ResultTable table, std::string_view put, std::string_view fileName, long long fileSize,
                         std::string_view real, const ResultIdentity* /*identity: kept once moves are found*/) {
    auto& insert = table == ResultTable::New ? *impl_->insertNew : *impl_->insertDeleted;
    try {
        insert.bindStatic(1, put).bindStatic(2, fileName).bind(3, static_cast<std::int64_t>(fileSize));
        if (real.empty())
            insert.bindNull(4);
        else
            insert.bindBlobStatic(4, real);
        insert.run();
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't write the comparison result " + impl_->path.string(), e);
    }
}

Status ResultWriter::Finish() {
    try {
        impl_->transaction->commit();
        impl_->transaction.reset();
        impl_->insertNew.reset();
        impl_->insertDeleted.reset();
        impl_->db.close();
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't write the comparison result " + impl_->path.string(), e);
    }
}

struct ResultReader::Impl {
    sqlite::Database db;
    // Marks the file as shown, so that a scan's clean-up of killed runs' files leaves it alone.
    FileLock inUse;
    // One prepared lookup per table and kind, reused for every folder of the report.
    std::optional<sqlite::Statement> files[2];
    std::optional<sqlite::Statement> firstFile[2];
    std::optional<sqlite::Statement> realPath[2];

    sqlite::Statement& lookup(std::optional<sqlite::Statement>& slot, ResultTable table, const char* limit) {
        if (!slot)
            slot.emplace(db.prepare(std::string("SELECT FileName, Real FROM ") + tableName(table) +
                                    " WHERE Put=? ORDER BY 1 ASC" + limit + ";"));
        slot->reset();
        return *slot;
    }
};

ResultReader::ResultReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ResultReader::~ResultReader() = default;

Result<std::unique_ptr<ResultReader>> ResultReader::Open(const std::filesystem::path& path) {
    auto db = OpenOurDatabase(path, kResultAppId, "The comparison result");
    if (!db) return db.status();
    auto inUse = FileLock::Share(path);
    if (!inUse) return inUse.status();
    auto impl = std::make_unique<Impl>(Impl{std::move(db.value()), std::move(inUse.value()), {}, {}, {}});
    return std::unique_ptr<ResultReader>(new ResultReader(std::move(impl)));
}

Status ResultReader::ForEachFolder(ResultTable table, const std::function<bool(std::string_view)>& visit) {
    try {
        auto folders =
            impl_->db.prepare(std::string("SELECT DISTINCT Put FROM ") + tableName(table) + " ORDER BY 1 ASC;");
        while (folders.step())
            if (!visit(folders.text(0))) break;
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

Status ResultReader::ForEachFolderTotals(ResultTable table, const std::function<bool(const ResultFolder&)>& visit) {
    try {
        // Grouped in the column's collation, so the groups are exactly the folders listed above.
        auto folders = impl_->db.prepare(std::string("SELECT Put, COUNT(*), SUM(FileSize) FROM ") + tableName(table) +
                                         " GROUP BY Put ORDER BY 1 ASC;");
        while (folders.step()) {
            const ResultFolder folder{folders.text(0), folders.integer(1), folders.integer(2)};
            if (!visit(folder)) break;
        }
        return Status::Ok();
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

Result<std::vector<ResultFile>> ResultReader::Files(ResultTable table, std::string_view put) {
    try {
        auto& files = impl_->lookup(impl_->files[static_cast<int>(table)], table, "");
        files.bind(1, put);
        std::vector<ResultFile> out;
        while (files.step())
            out.push_back({std::string(files.text(0)), files.isNull(1) ? std::string() : std::string(files.blob(1))});
        return out;
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

Result<std::optional<ResultFile>> ResultReader::FirstFile(ResultTable table, std::string_view put) {
    try {
        auto& files = impl_->lookup(impl_->firstFile[static_cast<int>(table)], table, " LIMIT 1");
        files.bind(1, put);
        if (!files.step()) return std::optional<ResultFile>();
        return std::optional<ResultFile>(
            ResultFile{std::string(files.text(0)), files.isNull(1) ? std::string() : std::string(files.blob(1))});
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

// Names equal but for case are told apart: FileName is matched byte for byte.
Result<std::optional<std::string>> ResultReader::RealPath(ResultTable table, std::string_view put,
                                                          std::string_view fileName) {
    try {
        auto& slot = impl_->realPath[table == ResultTable::New ? 0 : 1];
        if (!slot)
            slot.emplace(impl_->db.prepare(std::string("SELECT Real FROM ") + tableName(table) +
                                           " WHERE Put=? AND FileName=? COLLATE BINARY AND Real IS NOT NULL LIMIT 1;"));
        slot->reset();
        slot->bind(1, put).bind(2, fileName);
        if (!slot->step()) return std::optional<std::string>();
        return std::optional<std::string>(std::string(slot->blob(0)));
    } catch (const sqlite::Error& e) {
        return failure("Can't read the comparison result", e);
    }
}

}  // namespace quorin
