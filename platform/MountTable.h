#pragma once
// Parsing of /proc/self/mountinfo into the mounts that count as drives.
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

struct Mount {
    std::string root;        // the folder of its file system that is mounted, "/" for the whole
    std::string mountPoint;  // unescaped
    std::string fsType;
    std::string source;  // such as /dev/sda1
    unsigned major = 0;
    unsigned minor = 0;
};

// The mounts of a mountinfo text that are drives, in table order: one per mount point (the last,
// which is the one visible there), without pseudo and runtime file systems and without bind
// mounts of a file system that is listed already.
std::vector<Mount> ParseMountInfo(std::string_view text);
// True for the kernel's, the runtime's and the containers' own mounts, which are not drives.
bool IsPseudoFileSystem(std::string_view fsType, std::string_view mountPoint);
// True for a mount point in the places the system and its runtimes keep for themselves (/run but
// the removable media under /run/media, /proc, /sys, /dev, the container stores, /snap).
bool IsRuntimePlace(std::string_view mountPoint);
bool IsNetworkFileSystem(std::string_view fsType);
// Undoes the octal escapes of mountinfo (\040 for a blank) and the \xHH ones of /dev/disk/by-label.
std::string UnescapeMountText(std::string_view text);

}  // namespace quorin
