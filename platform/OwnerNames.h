#pragma once
// The names of users and groups, for owner changes shown to a person. The stored numbers are what
// is compared; names are looked up only when a change is shown.
#include <cstdint>
#include <string>

namespace quorin {

class OwnerNames {
public:
    virtual ~OwnerNames() = default;
    // The name of the user or group, or its number in decimal when it has none here.
    virtual std::string User(std::uint32_t uid) = 0;
    virtual std::string Group(std::uint32_t gid) = 0;
};

}  // namespace quorin
