#pragma once
// Users and groups of this machine (the password and group databases, NSS included), each looked
// up once: a comparison may show thousands of owner changes of a few owners.
#include <unordered_map>

#include "platform/OwnerNames.h"

namespace quorin {

class LinuxOwnerNames : public OwnerNames {
public:
    std::string User(std::uint32_t uid) override;
    std::string Group(std::uint32_t gid) override;

private:
    std::unordered_map<std::uint32_t, std::string> users_, groups_;
};

}  // namespace quorin
