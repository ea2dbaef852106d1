#include "platform/MountTable.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace quorin {

namespace {

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (pos >= line.size()) break;
        std::size_t end = line.find(' ', pos);
        if (end == std::string_view::npos) end = line.size();
        out.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

int digit(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

bool isAtOrUnder(std::string_view path, std::string_view folder) {
    return path.rfind(folder, 0) == 0 && (path.size() == folder.size() || folder == "/" || path[folder.size()] == '/');
}

unsigned parseNumber(std::string_view text) {
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::string UnescapeMountText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && text.size() - i >= 4) {
            if (text[i + 1] == 'x') {
                const int hi = digit(text[i + 2], 16), lo = digit(text[i + 3], 16);
                if (hi >= 0 && lo >= 0) {
                    out += static_cast<char>(hi * 16 + lo);
                    i += 3;
                    continue;
                }
            }
            const int a = digit(text[i + 1], 8), b = digit(text[i + 2], 8), c = digit(text[i + 3], 8);
            if (a >= 0 && b >= 0 && c >= 0) {
                out += static_cast<char>(a * 64 + b * 8 + c);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool IsRuntimePlace(std::string_view mountPoint) {
    // What the kernel, the service manager, container engines, snap and the desktop portals mount
    // for themselves. Left in, they used up the letters within minutes and stayed listed for good.
    // Removable media that the desktop mounts under /run/media are the user's drives.
    constexpr std::string_view media = "/run/media/";
    if (mountPoint.rfind(media, 0) == 0 && mountPoint.size() > media.size()) return false;
    for (std::string_view place :
         {"/run", "/proc", "/sys", "/dev", "/var/lib/docker", "/var/lib/containers", "/snap", "/var/lib/snapd"})
        if (isAtOrUnder(mountPoint, place)) return true;
    return false;
}

bool IsPseudoFileSystem(std::string_view fsType, std::string_view mountPoint) {
    if (mountPoint == "/") return false;  // drive C, whatever it is
    static constexpr std::array<std::string_view, 28> pseudo = {
        "proc",    "sysfs",   "devtmpfs",    "devpts",      "cgroup",     "cgroup2",       "securityfs",
        "debugfs", "tracefs", "pstore",      "bpf",         "mqueue",     "hugetlbfs",     "configfs",
        "fusectl", "autofs",  "binfmt_misc", "nsfs",        "efivarfs",   "rpc_pipefs",    "selinuxfs",
        "nfsd",    "xenfs",   "squashfs",    "fuse.portal", "fuse.lxcfs", "fuse.snapfuse", "fuse.gvfsd-fuse"};
    if (std::find(pseudo.begin(), pseudo.end(), fsType) != pseudo.end()) return true;
    // A container's root is an overlay and is the machine's disk as far as it can tell; every other
    // overlay is a container's or a sandbox's view of folders that lie on other drives.
    if (fsType == "overlay" && mountPoint != "/") return true;
    return IsRuntimePlace(mountPoint);
}

bool IsNetworkFileSystem(std::string_view fsType) {
    static constexpr std::array<std::string_view, 12> network = {
        "nfs", "nfs4", "cifs",       "smb3",        "smbfs",     "ncpfs",
        "afs", "9p",   "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.curlftpfs"};
    if (std::find(network.begin(), network.end(), fsType) != network.end()) return true;
    return fsType.rfind("fuse.sshfs", 0) == 0 || fsType.rfind("fuse.davfs", 0) == 0;
}

std::vector<Mount> ParseMountInfo(std::string_view text) {
    std::vector<Mount> mounts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // id parent major:minor root mountpoint options [optional...] - fstype source superoptions
        const auto f = splitFields(line);
        const auto dash = std::find(f.begin(), f.end(), std::string_view("-"));
        if (f.size() < 6 || dash == f.end() || f.end() - dash < 3) continue;
        Mount m;
        m.root = UnescapeMountText(f[3]);
        m.mountPoint = UnescapeMountText(f[4]);
        m.fsType = std::string(*(dash + 1));
        m.source = UnescapeMountText(*(dash + 2));
        const auto colon = f[2].find(':');
        if (colon != std::string_view::npos) {
            m.major = parseNumber(f[2].substr(0, colon));
            m.minor = parseNumber(f[2].substr(colon + 1));
        }
        if (IsPseudoFileSystem(m.fsType, m.mountPoint)) continue;
        std::erase_if(mounts, [&](const Mount& other) { return other.mountPoint == m.mountPoint; });
        mounts.push_back(std::move(m));
    }
    // A bind mount shows a folder of a file system that is mounted already (same device, its root
    // at or inside the other's root): it is another way into a drive, not a drive. The file
    // system's own mount comes first in the table. Subvolumes (btrfs) have roots side by side and
    // stay drives of their own.
    std::vector<Mount> drives;
    for (Mount& m : mounts) {
        const bool bound = std::any_of(drives.begin(), drives.end(), [&](const Mount& first) {
            return first.major == m.major && first.minor == m.minor && isAtOrUnder(m.root, first.root);
        });
        if (!bound) drives.push_back(std::move(m));
    }
    return drives;
}

}  // namespace quorin
