/*
 * Packs each file's name, size, modified text and, when detailed, its real name into one text
 * buffer, and each row keeps offsets into it. SortByName orders the rows with NoCaseCompare, and
 * operator[] rebuilds views from the offsets. Clear keeps both buffers' memory for the next
 * folder, while Release frees it.
 */
#include "store/FolderFiles.h"

#include <algorithm>

#include "store/Collation.h"

namespace quorin {

void FolderFiles::Clear() {
    text_.clear();
    rows_.clear();
}

void FolderFiles::Release() {
    // Swapping with empty containers frees the memory, which clear alone keeps.
    std::string().swap(text_);
    std::vector<Row>().swap(rows_);
}

void FolderFiles::Add(std::string_view name, std::string_view size, std::string_view modified,
                      const FileDetail* detail) {
    Row row{};
    row.name = text_.size();
    text_.append(name);
    row.size = text_.size();
    text_.append(size);
    row.modified = text_.size();
    text_.append(modified);
    row.real = text_.size();
    // Without detail, real equals end and mode, uid and gid stay zero from Row{}.
    if (detail) {
        text_.append(detail->name);
        row.mode = detail->mode;
        row.uid = detail->uid;
        row.gid = detail->gid;
        row.detailed = true;
    }
    row.end = text_.size();
    rows_.push_back(row);
}

void FolderFiles::SortByName() {
    const auto byName = [this](const Row& a, const Row& b) { return NoCaseCompare(Name(a), Name(b)) < 0; };
    // Listings often come sorted already; checking costs one pass, sorting several.
    if (!std::is_sorted(rows_.begin(), rows_.end(), byName)) std::stable_sort(rows_.begin(), rows_.end(), byName);
}

SnapshotFile FolderFiles::operator[](std::size_t i) const {
    const Row& row = rows_[i];
    const char* base = text_.data();
    SnapshotFile file;
    file.name = {base + row.name, row.size - row.name};
    file.size = {base + row.size, row.modified - row.size};
    file.modified = {base + row.modified, row.real - row.modified};
    file.detailed = row.detailed;
    // The views point into text_, so a later Add that grows it leaves them dangling.
    if (row.detailed) file.detail = FileDetail{{base + row.real, row.end - row.real}, row.mode, row.uid, row.gid};
    return file;
}

}  // namespace quorin
