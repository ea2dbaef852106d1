#pragma once
// What a scan has done so far, for a progress display that reads it at the yields and for the
// scan's closing summary.
#include <cstdint>

namespace quorin {

struct ScanCounters {
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    std::uint64_t unread = 0;  // folders that could not be listed, or not to their end
    // Files whose content was read for a fingerprint as the walk records them, and the bytes read
    // for fingerprints so far (also part way through a file).
    std::uint64_t hashedFiles = 0;
    std::uint64_t hashedBytes = 0;
};

}  // namespace quorin
