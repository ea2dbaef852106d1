#pragma once
// A run of file rows handed from the walk to the database thread. The texts live in one buffer
// that is reused batch after batch, so the rows cost no allocation of their own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

class RowBatch {
public:
    struct Row {
        std::uint32_t put, putSize, name, nameSize;
        std::uint64_t size;
        std::int64_t modified;
    };

    static constexpr std::size_t kMaxRows = 4096;
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    void clear() {
        bytes_.clear();
        rows_.clear();
        lastPut_ = 0;
        lastPutSize_ = 0;
        hasPut_ = false;
    }
    bool full() const { return rows_.size() >= kMaxRows || bytes_.size() >= kMaxBytes; }
    bool empty() const { return rows_.empty(); }

    void add(std::string_view put, std::string_view name, std::uint64_t size, std::int64_t modified) {
        // Files of one folder share their Put text: keep it once per run of equal folders.
        if (!hasPut_ || put != text(lastPut_, lastPutSize_)) {
            lastPut_ = append(put);
            lastPutSize_ = static_cast<std::uint32_t>(put.size());
            hasPut_ = true;
        }
        const std::uint32_t at = append(name);
        rows_.push_back({lastPut_, lastPutSize_, at, static_cast<std::uint32_t>(name.size()), size, modified});
    }

    const std::vector<Row>& rows() const { return rows_; }
    std::string_view text(std::uint32_t at, std::uint32_t size) const { return {bytes_.data() + at, size}; }

private:
    std::uint32_t append(std::string_view s) {
        const auto at = static_cast<std::uint32_t>(bytes_.size());
        bytes_.append(s);
        return at;
    }

    std::string bytes_;
    std::vector<Row> rows_;
    std::uint32_t lastPut_ = 0, lastPutSize_ = 0;
    bool hasPut_ = false;
};

}  // namespace quorin
