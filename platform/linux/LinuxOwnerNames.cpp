#include "platform/linux/LinuxOwnerNames.h"

#include <grp.h>
#include <pwd.h>

#include <cerrno>
#include <vector>

namespace quorin {

namespace {

// A *_r lookup with a buffer that grows while the entry does not fit; the number when there is
// no name.
template <class Entry, class Lookup, class Name>
std::string nameOf(std::uint32_t id, Lookup lookup, Name name) {
    std::vector<char> buffer(1024);
    Entry entry{};
    Entry* found = nullptr;
    int error;
    while ((error = lookup(id, &entry, buffer.data(), buffer.size(), &found)) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (error == 0 && found && name(*found) && *name(*found)) return name(*found);
    return std::to_string(id);
}

}  // namespace

std::string LinuxOwnerNames::User(std::uint32_t uid) {
    auto [at, added] = users_.try_emplace(uid);
    if (added) at->second = nameOf<passwd>(uid, getpwuid_r, [](const passwd& p) { return p.pw_name; });
    return at->second;
}

std::string LinuxOwnerNames::Group(std::uint32_t gid) {
    auto [at, added] = groups_.try_emplace(gid);
    if (added) at->second = nameOf<group>(gid, getgrgid_r, [](const group& g) { return g.gr_name; });
    return at->second;
}

}  // namespace quorin
