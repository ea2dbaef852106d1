#pragma once
// Memory figures of this process, as the kernel keeps them in /proc/self/status.
#include <fstream>
#include <string>

namespace quorin::bench {

// A field such as "VmHWM" (the peak resident memory) in KiB, or -1 when it isn't there.
inline long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

}  // namespace quorin::bench
