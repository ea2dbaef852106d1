#include "platform/linux/LinuxMountWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace quorin {

LinuxMountWatch::LinuxMountWatch() : fd_(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)) {}

bool LinuxMountWatch::Changed() {
    if (!fd_) return false;
    pollfd p{fd_.get(), POLLPRI, 0};
    // The kernel clears the flag for this descriptor as it reports it.
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLPRI | POLLERR)) != 0;
}

}  // namespace quorin
