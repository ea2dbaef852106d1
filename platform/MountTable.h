#pragma once
// Parsing of /proc/self/mountinfo into the mounts that count as drives.
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

struct Mount {
    std::string mountPoint;  // unescaped
    std::string fsType;
    std::string source;      // such as /dev/sda1
    unsigned major = 0;
    unsigned minor = 0;
};

// The mounts of a mountinfo text, pseudo file systems left out, one per mount point (the last,
// which is the one visible there).
std::vector<Mount> ParseMountInfo(std::string_view text);
bool IsPseudoFileSystem(std::string_view fsType, std::string_view mountPoint);
bool IsNetworkFileSystem(std::string_view fsType);
// Undoes the octal escapes of mountinfo (\040 for a blank) and the \xHH ones of /dev/disk/by-label.
std::string UnescapeMountText(std::string_view text);

}  // namespace quorin
