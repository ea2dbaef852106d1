#pragma once
// The digest of a SnapShot (Made.Digest): the sum, modulo 2^64, of the 64-bit XXH3 hash of each
// row's bytes. A sum does not depend on the order rows are read in, and the writer and the reader
// both serialize a row here, so they can't disagree on its bytes.
//
// A row is one tag byte naming its kind, then its fields in a fixed order: a text or blob as its
// length (8 bytes, little-endian) and its bytes, an integer as 8 bytes little-endian. The lengths
// keep bytes from moving between fields unnoticed, the tag keeps a row from passing for another
// kind of row.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/SnapshotRecord.h"

namespace quorin {

namespace sqlite {
class Database;
}

class RowDigest {
public:
    // A file as the comparison reads it: its Spisok row joined with its Detail row. Hashed as one
    // row, so a Detail row moved to another file changes the digest.
    void AddFile(std::string_view put, std::string_view fileName, std::string_view size, std::string_view modified,
                 const FileDetail& detail);
    void AddFolder(std::string_view put, std::string_view real);
    void AddUnread(std::string_view put, std::string_view reason);
    void AddExcluded(std::string_view put);

    // Format version 2. Its rows have tags of their own (lower case where a version-1 row of that
    // table had another shape), and a NULL blob is the length 2^64 - 1 with no bytes, so it
    // differs from an empty one.
    void AddFolder2(std::int64_t id, std::string_view rel, std::string_view put);
    void AddFile2(std::int64_t folder, const FileFacts& file);
    void AddUnread2(std::string_view put, std::string_view rel, std::string_view reason);
    void AddFingerprinted(std::string_view put);
    void AddUnhashed(std::int64_t folder, std::string_view name, std::string_view reason);

    void Add(const RowDigest& other) { sum_ += other.sum_; }
    void Clear() { sum_ = 0; }
    std::uint64_t value() const { return sum_; }

private:
    void begin(char tag);
    void field(std::string_view bytes);
    void field(std::uint64_t value);
    void field(std::int64_t value) { field(static_cast<std::uint64_t>(value)); }
    void field(std::optional<std::string_view> bytes);
    void end();
    void put(const char* bytes, std::size_t size);

    std::string row_;  // reused from row to row: the row is its first used_ bytes
    std::size_t used_ = 0;
    std::uint64_t sum_ = 0;
};

// Adds every row of table Folder as stored. The writer digests the table after its inserts, which
// may have passed twins over, and the reader reads it the same way. Throws sqlite::Error.
void DigestFolderTable(sqlite::Database& db, RowDigest& digest);

}  // namespace quorin
