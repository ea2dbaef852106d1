#pragma once
// The fingerprint of a file's content: SHA-256 by libcrypto, which uses the processor's SHA
// instructions where it has them, over large sequential reads.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/FolderListing.h"

namespace quorin {

struct ContentHash {
    std::string sha256;   // 32 bytes once hashed
    std::string failure;  // else why the content could not be read
    std::uint64_t bytes = 0;
    bool stopped = false;  // abandoned part way: neither hashed nor failed
    bool reused = false;   // taken from the previous SnapShot, not read
    bool hashed() const { return sha256.size() == 32; }
};

// Hashes the file `name` of `folder`. `keepOn` is asked between reads (about every MiB); once it
// says no, the hash is abandoned. Each read's bytes are added to `bytesRead` as they come.
ContentHash HashContent(Folder& folder, std::string_view name, const std::function<bool()>& keepOn,
                        std::atomic<std::uint64_t>* bytesRead = nullptr);

}  // namespace quorin
