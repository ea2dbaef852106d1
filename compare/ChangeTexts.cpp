#include "compare/ChangeTexts.h"

namespace quorin {

std::string OwnerText(OwnerNames& names, std::uint32_t uid, std::uint32_t gid) {
    return names.User(uid) + ":" + names.Group(gid);
}

}  // namespace quorin
