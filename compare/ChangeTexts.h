#pragma once
// How permission and owner changes read in the report: as `ls -l` shows permissions, and
// user:group names as the machine that compares knows them.
#include <cstdint>
#include <string>

#include "platform/OwnerNames.h"
#include "platform/PermissionText.h"

namespace quorin {

// "user:group", names where known, numbers else.
std::string OwnerText(OwnerNames& names, std::uint32_t uid, std::uint32_t gid);

// The permission bits a change report compares: not the file type.
inline std::uint32_t PermissionBits(std::uint32_t mode) { return mode & 07777u; }

}  // namespace quorin
