#include "store/RowDigest.h"

#include <xxhash.h>

#include "platform/Sqlite.h"

namespace quorin {

void RowDigest::begin(char tag) {
    row_.clear();
    row_.push_back(tag);
}

void RowDigest::field(std::uint64_t value) {
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    row_.append(bytes, sizeof bytes);  // one append: byte by byte it was a tenth of a comparison
}

void RowDigest::field(std::string_view bytes) {
    field(static_cast<std::uint64_t>(bytes.size()));
    row_.append(bytes);
}

void RowDigest::end() { sum_ += XXH3_64bits(row_.data(), row_.size()); }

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

void DigestFolderTable(sqlite::Database& db, RowDigest& digest) {
    auto rows = db.prepare("SELECT Put,Real FROM Folder;");
    while (rows.step()) digest.AddFolder(rows.text(0), rows.blob(1));
}

}  // namespace quorin
