#pragma once
// A SnapShot's file stem is its date-time text made safe for a file name; the display name is the
// stem turned back. EncodeSnapName(DecodeSnapName(stem)) == stem for every stem Encode made.
#include <string>
#include <string_view>

namespace quorin {

// "/" -> "-", then "." -> "-", then ":" -> "#".
std::string EncodeSnapName(std::string_view text);
// "-" -> "/", then "#" -> ":". A "." is not restored.
std::string DecodeSnapName(std::string_view stem);

}  // namespace quorin
