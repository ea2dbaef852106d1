#pragma once
// A mode's permissions as `ls -l` shows them, for the report's changes and the Properties dialog
// alike, so one file reads the same in both.
#include <cstdint>
#include <string>

namespace quorin {

// The nine permission characters of `ls -l`, such as "rwxr-sr-t": s or S for set-user-ID and
// set-group-ID with or without execute, t or T for sticky.
std::string PermissionText(std::uint32_t mode);

}  // namespace quorin
