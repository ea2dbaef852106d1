#pragma once
// Whether a folder of the program's own files can be trusted: another user who could write in it
// could swap a SnapShot for an older one or plant a file of their choosing.
#include <filesystem>

#include "platform/Result.h"

namespace quorin {

// Ok when `folder` is a folder that belongs to the running user or to root and that no one else
// can write: not others (sticky or not), and its group only when that group is the user's own
// private group (named as the user, the user's primary group, and no one else's). Otherwise a
// failure naming the folder and the reason.
Status CheckFolderTrusted(const std::filesystem::path& folder);

// The rights of a folder others may read, and of one for the user alone.
inline constexpr std::filesystem::perms kFolderReadableByAll =
    std::filesystem::perms::owner_all | std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
    std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
inline constexpr std::filesystem::perms kFolderPrivate = std::filesystem::perms::owner_all;

// Makes each missing folder of `folder` with `rights` (the umask may only take rights away), so a
// folder we make is never open to others.
Status MakeFolders(const std::filesystem::path& folder, std::filesystem::perms rights);

}  // namespace quorin
