/*
 * Identifies a folder from an open descriptor by device, inode and a mount id taken one of three
 * ways: statx's mount id, the "mnt_id:" line of the descriptor's fdinfo, or the device number
 * itself. ChooseMountIds probes a descriptor once, stepping down from the preferred way to Device
 * when one fails, and IdentifyFolder then fills a FolderIdentity the chosen way.
 */
#include "platform/linux/FolderIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/linux/UniqueFd.h"

namespace quorin {

namespace {

bool viaStatx(int fd, FolderIdentity& out, bool needMount) {
    struct statx st {};
    // The C library emulates statx on kernels without it, with no mount id in the mask.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &st) != 0) return false;
    if (needMount && !(st.stx_mask & STATX_MNT_ID)) {
        errno = ENOSYS;
        return false;
    }
    // Major in the high 32 bits, minor in the low: major 8, minor 1 gives 34359738369.
    out.device = (std::uint64_t{st.stx_dev_major} << 32) | st.stx_dev_minor;
    out.inode = st.stx_ino;
    // Without a statx mount id the device fills the mount field, which Table then overwrites from
    // fdinfo.
    out.mount = needMount ? st.stx_mnt_id : out.device;
    return true;
}

// The "mnt_id:" line of the descriptor's fdinfo: the same id as the first field of mountinfo.
bool tableMountId(int fd, std::uint64_t& id) {
    // A single read of at most 1023 bytes is taken from fdinfo.
    const std::string path = "/proc/self/fdinfo/" + std::to_string(fd);
    UniqueFd info(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!info) return false;
    char text[1024];
    const ssize_t n = ::read(info.get(), text, sizeof text - 1);
    if (n <= 0) return false;
    const std::string_view all(text, static_cast<std::size_t>(n));
    constexpr std::string_view key = "mnt_id:";
    std::size_t at = all.find(key);
    // The key must start a line, so text that only ends in "mnt_id:" doesn't count.
    if (at == std::string_view::npos || (at != 0 && all[at - 1] != '\n')) {
        errno = ENOSYS;
        return false;
    }
    at += key.size();
    while (at < all.size() && (all[at] == ' ' || all[at] == '\t')) ++at;
    // from_chars stops at the line's end, so the rest of fdinfo doesn't matter.
    const auto [end, error] = std::from_chars(all.data() + at, all.data() + all.size(), id);
    if (error != std::errc()) {
        errno = ENOSYS;
        return false;
    }
    return true;
}

}  // namespace

MountIds ChooseMountIds(int fd, MountIds preferred) {
    FolderIdentity probe;
    // Statx is tried only when it is preferred; Table is tried when Statx or Table is preferred.
    if (preferred == MountIds::Statx && IdentifyFolder(fd, MountIds::Statx, probe)) return MountIds::Statx;
    if (preferred != MountIds::Device && IdentifyFolder(fd, MountIds::Table, probe)) return MountIds::Table;
    return MountIds::Device;
}

bool IdentifyFolder(int fd, MountIds ids, FolderIdentity& out) {
    switch (ids) {
        case MountIds::Statx:
            return viaStatx(fd, out, true);
        case MountIds::Table:
            return viaStatx(fd, out, false) && tableMountId(fd, out.mount);
        case MountIds::Device:
            return viaStatx(fd, out, false);
    }
    // Reached only for a value outside the three listed.
    return false;
}

}  // namespace quorin
