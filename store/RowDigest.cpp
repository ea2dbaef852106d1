/*
 * Each Add method writes one row into a reused buffer: begin writes the kind's tag, field appends
 * each column in order, and end adds the row's XXH3 hash to the running sum. The same sequence of
 * calls must be made for a row wherever it is digested, or the sums differ. Add and Clear work
 * only on the sum, so partial digests can be combined.
 */
#include "store/RowDigest.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>

#include "platform/Sqlite.h"

namespace quorin {

void RowDigest::begin(char tag) {
    // Only the used length is reset, not the buffer, so the next put overwrites the previous row's
    // bytes in place and keeps the space already grown.
    used_ = 0;
    put(&tag, 1);
}

// The row's buffer only grows: a scan digests hundreds of thousands of rows, and appending to a
// string field by field was a noticeable part of writing one.
void RowDigest::put(const char* bytes, std::size_t size) {
    if (size == 0) return;  // an empty view may hold no pointer at all
    // The buffer at least doubles when it is short. For example, at size 64 with 60 used, adding
    // 10 bytes resizes to max(128, 70) = 128. The first put into an empty buffer grows it to
    // exactly what is needed.
    if (row_.size() - used_ < size) row_.resize(std::max(row_.size() * 2, used_ + size));
    std::memcpy(row_.data() + used_, bytes, size);
    used_ += size;
}

void RowDigest::field(std::uint64_t value) {
    char bytes[8];
    // Bytes are taken by shifting, lowest first, so the encoding is the same whatever the host's
    // byte order. For example, 0x0102 gives 02 01 followed by six zero bytes.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    put(bytes, sizeof bytes);
}

void RowDigest::field(std::string_view bytes) {
    field(static_cast<std::uint64_t>(bytes.size()));
    put(bytes.data(), bytes.size());
}

void RowDigest::field(std::optional<std::string_view> bytes) {
    if (bytes)
        field(*bytes);
    else
        field(~std::uint64_t{0});
}

// Only the first used_ bytes are hashed, because bytes beyond them may be left over from a longer
// earlier row.
void RowDigest::end() { sum_ += XXH3_64bits(row_.data(), used_); }

void RowDigest::AddFile(std::string_view put, std::string_view fileName, std::string_view size,
                        std::string_view modified, const FileDetail& detail) {
    begin('F');
    field(put);
    field(fileName);
    field(size);
    field(modified);
    field(detail.name);
    field(std::uint64_t{detail.mode});
    field(std::uint64_t{detail.uid});
    field(std::uint64_t{detail.gid});
    end();
}

void RowDigest::AddFolder(std::string_view put, std::string_view real) {
    begin('D');
    field(put);
    field(real);
    end();
}

void RowDigest::AddUnread(std::string_view put, std::string_view reason) {
    begin('U');
    field(put);
    field(reason);
    end();
}

void RowDigest::AddExcluded(std::string_view put) {
    begin('X');
    field(put);
    end();
}

void RowDigest::AddFolder2(std::int64_t id, std::string_view rel, std::string_view put) {
    begin('d');
    field(id);
    field(rel);
    field(put);
    end();
}

void RowDigest::AddFile2(std::int64_t folder, const FileFacts& file) {
    begin('f');
    field(folder);
    field(file.name);
    field(file.size);
    field(file.mtimeNs);
    field(file.ctimeNs);
    field(std::uint64_t{file.mode});
    field(std::uint64_t{file.uid});
    field(std::uint64_t{file.gid});
    field(file.ino);
    field(file.links);
    field(file.target);
    field(file.sha256);
    end();
}

void RowDigest::AddUnread2(std::string_view put, std::string_view rel, std::string_view reason) {
    begin('u');
    field(put);
    field(rel);
    field(reason);
    end();
}

void RowDigest::AddFingerprinted(std::string_view put) {
    begin('P');
    field(put);
    end();
}

void RowDigest::AddUnhashed(std::int64_t folder, std::string_view name, std::string_view reason) {
    begin('H');
    field(folder);
    field(name);
    field(reason);
    end();
}

void DigestFolderTable(sqlite::Database& db, RowDigest& digest) {
    // No ORDER BY is needed because the sum does not depend on the order of rows; Real is read as
    // a blob, as the reader does.
    auto rows = db.prepare("SELECT Put,Real FROM Folder;");
    while (rows.step()) digest.AddFolder(rows.text(0), rows.blob(1));
}

}  // namespace quorin
