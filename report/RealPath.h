#pragma once
// Stored path texts ("C:\DOCS\REPORT.TXT", or a folder "C:\DOCS\") back to real paths on this
// machine. Stored names are upper-cased and the file system is case-sensitive, so each name is
// looked up in the real folder it belongs to. Free of Qt, so it is tested without a window.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/DriveInfo.h"

namespace quorin {

// The drive letter becomes the drive's mount point; each name is resolved among the entries of
// the right kind (folders for folder names, anything else for a file name): an exact byte match
// first, else the first ASCII-case-insensitive match in byte order. A text ending in "\" names a
// folder. A name holding "\" is found as well: parts that don't resolve one by one are tried
// joined. Nothing when the text is not in drive form, its drive is unknown or not ready, or a
// name is not found. Symbolic links are never followed, as the walker never follows them.
std::optional<std::filesystem::path> RealPath(std::string_view stored, const std::vector<Drive>& drives);

// Whether the path is there as what was meant: a folder when wantFolder, anything else when not.
// A symbolic link is taken as itself, never as what it points to.
bool ExistsAs(const std::filesystem::path& path, bool wantFolder);

}  // namespace quorin
