#pragma once
// Reads the start of a file that may have been put there by anything: only a regular file is read
// (never a FIFO, a device or a link), it is opened without blocking, and no more than a bounded
// number of bytes is taken, so a strange file can neither hang the caller nor fill its memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace quorin {

// Up to maxBytes from the start of the file; "" when it is missing, unreadable or not a regular file.
std::string ReadRegularFileHead(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace quorin
