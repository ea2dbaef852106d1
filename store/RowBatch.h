#pragma once
// A run of rows handed from the walk to the database thread: file rows with their details, and
// the folders the walk entered. The texts live in one buffer that is reused batch after batch, so
// the rows cost no allocation of their own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/SnapshotRecord.h"

namespace quorin {

class RowBatch {
public:
    struct Text {
        std::uint32_t at, size;
    };
    struct Row {
        Text put, name, realName;
        std::uint64_t size;
        std::int64_t modified;
        std::uint32_t mode, uid, gid;
    };
    struct FolderRow {
        Text put, real;
    };

    static constexpr std::size_t kMaxRows = 4096;
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    void clear() {
        bytes_.clear();
        rows_.clear();
        folders_.clear();
        hasPut_ = false;
    }
    bool full() const { return rows_.size() + folders_.size() >= kMaxRows || bytes_.size() >= kMaxBytes; }
    bool empty() const { return rows_.empty() && folders_.empty(); }

    void add(std::string_view put, std::string_view name, std::uint64_t size, std::int64_t modified,
             const FileDetail& detail) {
        // Files of one folder share their Put text: keep it once per run of equal folders.
        if (!hasPut_ || put != text(lastPut_)) {
            lastPut_ = append(put);
            hasPut_ = true;
        }
        const Text stored = append(name);
        const Text real = append(detail.name);
        rows_.push_back({lastPut_, stored, real, size, modified, detail.mode, detail.uid, detail.gid});
    }

    void addFolder(std::string_view put, std::string_view real) {
        const Text p = append(put);
        folders_.push_back({p, append(real)});
    }

    const std::vector<Row>& rows() const { return rows_; }
    const std::vector<FolderRow>& folders() const { return folders_; }
    std::string_view text(Text t) const { return {bytes_.data() + t.at, t.size}; }

private:
    Text append(std::string_view s) {
        const Text t{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(s.size())};
        bytes_.append(s);
        return t;
    }

    std::string bytes_;
    std::vector<Row> rows_;
    std::vector<FolderRow> folders_;
    Text lastPut_{0, 0};
    bool hasPut_ = false;
};

}  // namespace quorin
