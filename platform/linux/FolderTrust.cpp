/*
 * Decides whether a folder may hold SnapShots, from its owner and mode as stat reports them, and
 * creates a folder path one level at a time. A refusal names the owning user or writing group,
 * looked up through the reentrant passwd and group calls with a buffer that grows. The two entry
 * points share only these lookups.
 */
#include "platform/FolderTrust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace quorin {

namespace {

// A *_r lookup with a buffer that grows while the entry does not fit.
template <class Entry, class Id, class Lookup>
bool lookUp(Id id, Lookup lookup, Entry& entry, std::vector<char>& buffer) {
    // The buffer starts at 1024 bytes and doubles on each ERANGE, up to 1 MiB. An entry still too
    // large then, any other error, or no entry for the id gives false.
    buffer.resize(1024);
    Entry* found = nullptr;
    int error;
    while ((error = lookup(id, &entry, buffer.data(), buffer.size(), &found)) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    return error == 0 && found != nullptr;
}

std::string userName(uid_t uid) {
    passwd entry{};
    std::vector<char> buffer;
    if (lookUp(uid, getpwuid_r, entry, buffer) && entry.pw_name && *entry.pw_name) return entry.pw_name;
    return "user " + std::to_string(uid);
}

// The private group of a user, as user-private-group systems make one per user.
bool isPrivateGroupOf(gid_t gid, uid_t uid) {
    passwd user{};
    std::vector<char> userBuffer;
    group grp{};
    std::vector<char> groupBuffer;
    // True only when the group is the user's primary group, has the user's name, and lists no
    // member but the user. An empty member list passes.
    if (!lookUp(uid, getpwuid_r, user, userBuffer) || !lookUp(gid, getgrgid_r, grp, groupBuffer)) return false;
    if (user.pw_gid != gid || !user.pw_name || !grp.gr_name || std::strcmp(user.pw_name, grp.gr_name) != 0)
        return false;
    for (char** member = grp.gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user.pw_name) != 0) return false;
    return true;
}

std::string groupName(gid_t gid) {
    group entry{};
    std::vector<char> buffer;
    if (lookUp(gid, getgrgid_r, entry, buffer) && entry.gr_name && *entry.gr_name) return entry.gr_name;
    return std::to_string(gid);
}

}  // namespace

Status CheckFolderTrusted(const std::filesystem::path& folder) {
    const std::string refused = "The folder " + folder.string() + " can't be trusted with SnapShots: ";
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        const int error = errno;
        return Status::Fail(CodeOfErrno(error), "Can't read " + folder.string() + ": " + std::strerror(error));
    }
    if (!S_ISDIR(st.st_mode)) return Status::Fail(StatusCode::Io, folder.string() + " is not a folder");
    const uid_t me = ::geteuid();
    // Root may own the folder as well as the effective user. stat follows symlinks, so a link is
    // judged by its target.
    if (st.st_uid != me && st.st_uid != 0)
        return Status::Fail(StatusCode::Failed,
                            refused + "it belongs to " + userName(st.st_uid) + ", not to " + userName(me));
    if (st.st_mode & S_IWOTH) return Status::Fail(StatusCode::Failed, refused + "every user can write in it");
    if ((st.st_mode & S_IWGRP) && !isPrivateGroupOf(st.st_gid, me))
        return Status::Fail(StatusCode::Failed,
                            refused + "the members of group " + groupName(st.st_gid) + " can write in it");
    return Status::Ok();
}

Status MakeFolders(const std::filesystem::path& folder, std::filesystem::perms rights) {
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        // EEXIST covers the root part such as "/" and levels already there, whose modes stay as
        // they are. New levels get `rights` less the umask.
        if (::mkdir(made.c_str(), static_cast<mode_t>(rights)) == 0 || errno == EEXIST) continue;
        const int error = errno;
        return Status::Fail(CodeOfErrno(error), "Can't create folder " + made.string() + ": " + std::strerror(error));
    }
    std::error_code ec;
    // mkdir gives EEXIST for a plain file too, so only this check catches a file at the last
    // level.
    if (!std::filesystem::is_directory(folder, ec))
        return Status::Fail(StatusCode::Io,
                            "Can't create folder " + folder.string() + ": a file of that name is in the way");
    return Status::Ok();
}

}  // namespace quorin
