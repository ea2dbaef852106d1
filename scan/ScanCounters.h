#pragma once
// What a scan has done so far, for a progress display that reads it at the yields.
#include <cstdint>

namespace quorin {

struct ScanCounters {
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
};

}  // namespace quorin
