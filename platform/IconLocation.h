#pragma once
// A file type's registered icon on Windows: the "DefaultIcon" text names a file and an icon in it,
// as `"C:\Program Files\App\app.exe",-101`. Kept apart from the registry calls so that the reading
// of the text can be tested anywhere.
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// A registry text is read into a buffer of 260 bytes, its ending zero included.
inline constexpr std::size_t kRegistryTextMax = 259;
inline bool FitsRegistryBuffer(std::string_view text) { return text.size() <= kRegistryTextMax; }

struct IconLocation {
    std::string file;
    int index = 0;  // a negative index names an icon by its resource number

    bool operator==(const IconLocation&) const = default;
};

// The index is the whole number after the last comma; the file is what comes before it, spaces
// trimmed, with one pair of enclosing double quotes removed. Nothing when there is no comma, the
// index is not a whole number, or there is no file.
std::optional<IconLocation> ParseIconLocation(std::string_view text);

}  // namespace quorin
