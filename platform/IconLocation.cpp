/*
 * Splits an icon location "file,index" into its file name and its number, trimming blanks and one
 * pair of quotes around the name.
 */
#include "platform/IconLocation.h"

#include <charconv>

namespace quorin {

namespace {

std::string_view trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // A text of blanks alone gives an empty view.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::optional<IconLocation> ParseIconLocation(std::string_view text) {
    text = trimSpaces(text);
    // The last comma splits the text, so a name may hold commas: "a,b.dll,3" gives file "a,b.dll"
    // and index 3.
    const auto comma = text.rfind(',');
    if (comma == std::string_view::npos) return std::nullopt;

    std::string_view number = trimSpaces(text.substr(comma + 1));
    // std::from_chars reads '-' but not '+', so "+2" and "-2" both parse.
    if (number.starts_with('+')) number.remove_prefix(1);
    IconLocation location;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, location.index);
    // An empty number, trailing text or a value out of range fails: "x.dll," and "x.dll,1a" give
    // nullopt.
    if (number.empty() || error != std::errc() || stop != end) return std::nullopt;

    std::string_view file = trimSpaces(text.substr(0, comma));
    // Only a pair: a lone opening or closing quote is part of the name as given.
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
    // ",3" or "\"\",3" names no file and is refused.
    if (file.empty()) return std::nullopt;
    location.file = file;
    return location;
}

}  // namespace quorin
