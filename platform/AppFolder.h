#pragma once
// Where the program keeps its files: the folder of the executable, and the SnapShot store "Data"
// in it, or in the user's data folder when the executable's folder can't be written.
#include <filesystem>

#include "platform/Result.h"

namespace quorin {

// The folder that holds the running executable.
std::filesystem::path ExecutableFolder();

// appFolder/Data when it exists or can be created and written; otherwise
// $XDG_DATA_HOME/Korvela Quorin/Data (~/.local/share when unset). Fails only when neither works.
// A program installed under /usr (or /bin, /sbin) always takes the user's data folder.
Result<std::filesystem::path> ResolveDataFolder(const std::filesystem::path& appFolder);

// Where comparison results are kept: $XDG_CACHE_HOME/Korvela Quorin (~/.cache when unset). Made
// when first used, open to the user alone.
std::filesystem::path CacheFolder();

}  // namespace quorin
