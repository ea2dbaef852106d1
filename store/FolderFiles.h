#pragma once
// One folder's files from a SnapShot, held together and sorted by name in NOCASE order. A folder's
// rows are held once anyway to be sorted; holding them here gives their count for nothing and
// lets the buffers be reused from folder to folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/SnapshotRecord.h"

namespace quorin {

struct SnapshotFile {
    std::string_view name;      // FileName
    std::string_view size;      // FileSize
    std::string_view modified;  // FileLastModified
    bool detailed = false;      // the SnapShot has a Detail row for the file
    FileDetail detail;          // when detailed
};

class FolderFiles {
public:
    void Clear();
    // Clears and gives the memory back.
    void Release();
    void Add(std::string_view name, std::string_view size, std::string_view modified,
             const FileDetail* detail = nullptr);
    // Stable, so rows with equal names keep the order the database gave them.
    void SortByName();

    std::size_t size() const { return rows_.size(); }
    // How many rows fit without growing: what the buffers hold on to after Clear.
    std::size_t capacity() const { return rows_.capacity(); }
    bool empty() const { return rows_.empty(); }
    SnapshotFile operator[](std::size_t i) const;

private:
    // Offsets into one text buffer: views would dangle whenever the buffer grows.
    struct Row {
        std::size_t name, size, modified, real, end;  // real..end: the real name, when detailed
        std::uint32_t mode, uid, gid;
        bool detailed;
    };
    std::string_view Name(const Row& row) const { return {text_.data() + row.name, row.size - row.name}; }

    std::string text_;
    std::vector<Row> rows_;
};

}  // namespace quorin
