#pragma once
// How a byte count reads in a sentence: "1 byte", "10 bytes", "1.5 KiB", "2.0 GiB". The printed
// forms for programs keep the raw count; this is for readers alone.
#include <string>
#include <string_view>

namespace quorin {

// `bytes` as the SnapShots store it, a decimal count; any other text (none, a damaged row) is
// returned as it is, so that nothing is made up.
std::string SizeWords(std::string_view bytes);
// The same count in bytes whatever its size, "1 byte", "3071 bytes"; other texts as they are.
std::string ByteWords(std::string_view bytes);

}  // namespace quorin
