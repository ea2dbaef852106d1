#pragma once
// The comparison result database ("tempcomp.tmp"): table Spisok holds the new files and table
// SpisokDel the deleted ones, one row per file with its folder text (Put), name (FileName) and
// size in bytes (FileSize); table Moved the files that went from one path to another.
// The comparison writes it once; the report reads it folder by folder while it is shown.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace quorin {

enum class ResultTable { New, Deleted };
// The three tables of rows, for what is said of each row after the merge.
enum class ResultRows { New, Deleted, Moved };

// One folder of a table with the number and total size of its files there.
struct ResultFolder {
    std::string_view put;
    long long files = 0;
    long long bytes = 0;
    // When folders go by their real paths: the real folder its rows share, through its last "/"
    // ("" for rows without a real path).
    std::optional<std::string_view> realFolder = {};
};

// How a table's rows make folders: by the stored form alone, as it is described, or also by the
// real folder, so that twins equal but for case ("Docs", "docs") are two folders.
enum class FolderGrouping { Stored, Real };

// What pairs a deleted file with a new one as a move: the identity a SnapShot of format version 2
// records. The views live for the call that hands it over.
struct ResultIdentity {
    std::int64_t ino = 0, size = 0, mtimeNs = 0, links = 0;
    std::optional<std::string_view> sha256 = {};
};

class ResultWriter {
public:
    // Creates a fresh database at `path` (SnapshotStore::ResultPath); an older file of that name is
    // deleted first, but a folder of that name is left alone and makes the creation fail.
    static Result<std::unique_ptr<ResultWriter>> Create(const std::filesystem::path& path);
    ~ResultWriter();
    ResultWriter(const ResultWriter&) = delete;
    ResultWriter& operator=(const ResultWriter&) = delete;

    // `real`: the file's real path on this machine, when the SnapShot knows it; `identity`, when
    // the SnapShot records it, lets a later pass find moves.
    Status Add(ResultTable table, std::string_view put, std::string_view fileName, long long fileSize = 0,
               std::string_view real = {}, const ResultIdentity* identity = nullptr);
    // Pairs deleted and new files that are one file moved, once every row is added: the same Ino,
    // size and MtimeNs, with that inode on no other row of either table and Links 1 on both; then,
    // among the rows left, the same Sha256 and size, that fingerprint on no other row of either
    // table. Each pair leaves Spisok and SpisokDel for Moved.
    Status PairMoves();
    // Whether both tables hold a row with an identity: without, PairMoves has nothing to pair.
    bool MayHoldMoves() const;
    // Where ForEachRow goes on: the rows of New, then Deleted, then Moved, each in Num order.
    struct RowCursor {
        ResultRows rows = ResultRows::New;
        std::int64_t num = 0;  // the last row visited of `rows`
        bool done = false;     // every row was visited
    };
    // Up to `limit` rows from the cursor on, each with its real path (for a move, the new one and
    // the old one; "" where not known), once the moves are paired; the cursor moves past them. The
    // rows are read afresh on each call, so they may be written in between.
    Status ForEachRow(RowCursor& from, std::size_t limit,
                      const std::function<void(ResultRows rows, std::int64_t num, std::string_view real,
                                               std::string_view oldReal)>& visit);
    // Marks every row as looked at by the package manager's records (Explained 0), then a row's
    // owner, whether a package explains it, and the text; "" is NULL.
    Status MarkExplained();
    Status SetExplanation(ResultRows rows, std::int64_t num, std::string_view package, bool explained,
                          std::string_view why);
    // Commits and closes; the file is complete and may be opened by the report.
    Status Finish();

private:
    struct Impl;
    explicit ResultWriter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A moved file: where it was and where it is, each a stored path with its real path ("" when not
// known). The views live for the call that hands it over.
struct ResultMove {
    std::string_view oldPath, oldReal, newPath, newReal;
    long long size = 0;
    // The package that owns it and what explains it; explained none when explaining did not run.
    std::string_view package = {};
    std::optional<bool> explained = {};
    std::string_view why = {};
};

// A file of a result folder with the real path it was written with ("" for an older SnapShot's).
// A new or deleted folder that holds no file has a row of its own: no name, its real path ending
// in "/"; it comes first among its folder's rows.
struct ResultFile {
    std::string name;
    std::string real;
    // The package that owns it and what explains it; explained none when explaining did not run.
    std::string package = {};
    std::optional<bool> explained = {};
    std::string why = {};
    bool IsFolder() const { return name.empty(); }
};

class ResultReader {
public:
    static Result<std::unique_ptr<ResultReader>> Open(const std::filesystem::path& path);
    ~ResultReader();
    ResultReader(const ResultReader&) = delete;
    ResultReader& operator=(const ResultReader&) = delete;

    // Every folder of a table in ascending order ("SELECT DISTINCT Put ... ORDER BY 1 ASC").
    // The callback returns false to stop early.
    Status ForEachFolder(ResultTable table, const std::function<bool(std::string_view put)>& visit);
    // The same folders, each with its count and total size; by real folders, twins come apart and
    // follow one another in byte order of their real folders.
    Status ForEachFolderTotals(ResultTable table, const std::function<bool(const ResultFolder&)>& visit,
                               FolderGrouping grouping = FolderGrouping::Stored);
    // A folder's files in ascending order, each with its real path; the lookup matches the folder
    // text case-insensitively, and the real folder (ResultFolder::realFolder) exactly when given.
    Result<std::vector<ResultFile>> Files(ResultTable table, std::string_view put,
                                          std::optional<std::string_view> realFolder = std::nullopt);
    // Only the first file of a folder, for the report's lazy trees.
    Result<std::optional<ResultFile>> FirstFile(ResultTable table, std::string_view put,
                                                std::optional<std::string_view> realFolder = std::nullopt);
    // Every moved file in the order of its old path; the callback returns false to stop early.
    Status ForEachMove(const std::function<bool(const ResultMove&)>& visit);
    // From now on, only the rows no package explains (Explained not 1): every folder, file and move
    // above, as the report's filter shows them.
    void SetUnexplainedOnly(bool only);
    // Whether the package manager was asked of this comparison's rows.
    Result<bool> PackagesAsked();
    // The real path a row was written with, or nothing (an older SnapShot's row).
    Result<std::optional<std::string>> RealPath(ResultTable table, std::string_view put, std::string_view fileName);

private:
    struct Impl;
    explicit ResultReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Deletes a result file when there is one: after a comparison that did not complete, or when the
// report that showed it is closed. A folder of that name is not ours and is left alone.
Status DeleteResultFile(const std::filesystem::path& path);

}  // namespace quorin
