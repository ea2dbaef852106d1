/*
 * Turns a stored decimal byte count into words, either always in bytes or in binary units with one
 * decimal. Any text that is not a plain unsigned count is returned unchanged.
 */
#include "compare/SizeText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>

namespace quorin {

namespace {

std::optional<std::uint64_t> countOf(std::string_view bytes) {
    std::uint64_t count = 0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.data(), end, count);
    // An empty text, a sign, trailing characters or a count beyond 64 bits ("", "-1", "12a") yield
    // nothing, so the text is kept as it is.
    if (bytes.empty() || error != std::errc() || stop != end) return std::nullopt;
    return count;
}

std::string inBytes(std::uint64_t count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

}  // namespace

std::string ByteWords(std::string_view bytes) {
    const std::optional<std::uint64_t> count = countOf(bytes);
    return count ? inBytes(*count) : std::string(bytes);
}

std::string SizeWords(std::string_view bytes) {
    const std::optional<std::uint64_t> parsed = countOf(bytes);
    if (!parsed) return std::string(bytes);
    const std::uint64_t count = *parsed;
    // Below 1024 the exact count is shown, and above it one decimal: 1536 becomes "1.5 KiB".
    if (count < 1024) return inBytes(count);
    static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(count);
    std::size_t unit = 0;
    value /= 1024.0;
    // 1023.96 KiB would read "1024.0 KiB": such a value goes to the next unit.
    while (unit + 1 < std::size(kUnits) && value >= 1023.95) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

}  // namespace quorin
