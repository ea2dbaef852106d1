#pragma once
// A small file in a drive letter's Data folder naming the place (mount point) the letter was given
// to. The settings store remembers letters too, but when its "Drives" section is lost to a damaged
// file, this is what keeps a letter with its SnapShots. It belongs to the drive listing, not to
// the SnapShot format: nothing else reads it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace quorin {

inline constexpr std::string_view kPlaceMarkName = ".place";

// The mount point named in `folder`'s mark; nothing when there is no mark, or it is not one
// absolute path on a line of its own.
std::optional<std::string> ReadPlaceMark(const std::filesystem::path& folder);
// Writes the mark whole (creating the folder), replacing an older one.
Status WritePlaceMark(const std::filesystem::path& folder, std::string_view place);

}  // namespace quorin
