#pragma once
// One pass over the rows of a SnapShot of format version 2, the way the comparison walks it:
// folders in Id order (the walk's order, checked), each with its files in name order (memcmp,
// checked), a chunk at a time, so no folder need be held whole. Every row read is checked against
// the format and counted towards the digest, which SnapshotReader::CheckDigest compares with the
// record once the pass has read everything.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "store/RowDigest.h"
#include "store/SnapshotRecord.h"

namespace quorin {

namespace sqlite {
class Database;
}

struct FolderFacts {
    std::int64_t id = 0;
    std::string rel;  // real path under the drive's root, "" for the root
    std::string put;  // stored form
};

// Some files of one folder, with their bytes held here; the buffers are reused chunk after chunk.
class FileFactsChunk {
public:
    void Clear() {
        bytes_.clear();
        rows_.clear();
    }
    void Add(const FileFacts& file);
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    // Valid until the chunk changes.
    FileFacts operator[](std::size_t i) const;

private:
    struct Row {
        std::size_t name, target, sha256, end;  // offsets into bytes_
        bool hasTarget, hasSha256;
        FileFacts facts;  // its views are made anew by operator[]
    };
    std::string bytes_;
    std::vector<Row> rows_;
};

class FactsPass {
public:
    // `what` names the SnapShot in messages; `letter` is its Made.Drive.
    FactsPass(sqlite::Database& db, std::string what, char letter);
    ~FactsPass();
    FactsPass(const FactsPass&) = delete;
    FactsPass& operator=(const FactsPass&) = delete;

    // Back to the first folder.
    Status Start();
    // Moves on to the next folder; false after the last. Files of the folder in hand that were not
    // read are checked and counted on the way.
    Result<bool> NextFolder(FolderFacts& folder);
    // The next files of the folder in hand, at most `maxFiles`; empty once it has no more.
    Status ReadFiles(FileFactsChunk& chunk, std::size_t maxFiles);

    // Once NextFolder gave false: every row was read.
    bool Whole() const { return whole_; }
    const RowDigest& Digest() const { return digest_; }
    std::int64_t Files() const { return files_; }

private:
    struct Rows;
    Status damaged(const std::string& why) const;
    Status stepFile();
    // Checks and counts the file row in hand, then steps on.
    Status takeFile(FileFactsChunk* into);

    std::unique_ptr<Rows> rows_;
    std::string what_;
    char letter_;
    bool fileRow_ = false, inFolder_ = false, whole_ = false;
    std::int64_t folder_ = 0;  // the Id in hand
    std::string lastRel_, lastName_, put_;
    RowDigest digest_;
    std::int64_t files_ = 0;
};

}  // namespace quorin
