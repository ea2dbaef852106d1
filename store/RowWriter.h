#pragma once
// The row writer of Part 2.2: the one handle through which the walker adds a SnapShot's rows.
// Texts are copied before AddRow returns, so callers may pass views of buffers they reuse.
#include <string_view>

#include "platform/Result.h"

namespace quorin {

class RowWriter {
public:
    virtual ~RowWriter() = default;
    // Adds one row (Put, FileName, FileSize, FileLastModified). false once the writer has failed;
    // error() then says why, and every later call fails the same way.
    virtual bool AddRow(std::string_view put, std::string_view fileName, std::string_view fileSize,
                        std::string_view lastModified) = 0;
    virtual Status error() const = 0;
};

}  // namespace quorin
