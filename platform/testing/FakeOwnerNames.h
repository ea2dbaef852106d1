#pragma once
// Test double of the owner names: a fixed table, numbers for the rest.
#include <map>

#include "platform/OwnerNames.h"

namespace quorin {

class FakeOwnerNames : public OwnerNames {
public:
    std::string User(std::uint32_t uid) override { return find(users, uid); }
    std::string Group(std::uint32_t gid) override { return find(groups, gid); }

    std::map<std::uint32_t, std::string> users{{0, "root"}, {65534, "nobody"}};
    std::map<std::uint32_t, std::string> groups{{0, "root"}, {65534, "nogroup"}};

private:
    static std::string find(const std::map<std::uint32_t, std::string>& names, std::uint32_t id) {
        const auto at = names.find(id);
        return at == names.end() ? std::to_string(id) : at->second;
    }
};

}  // namespace quorin
