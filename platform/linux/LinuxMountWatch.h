#pragma once
// Changes of the mount table as the kernel reports them.
#include "platform/MountWatch.h"
#include "platform/linux/UniqueFd.h"

namespace quorin {

// The kernel flags a change of /proc/self/mountinfo to poll() as POLLPRI and POLLERR, once per
// open descriptor, so every watch sees every change.
class LinuxMountWatch : public MountWatch {
public:
    LinuxMountWatch();

    bool Changed() override;
    // For an event loop to wait on (as an exceptional condition); -1 when the table can't be read.
    int descriptor() const { return fd_.get(); }

private:
    UniqueFd fd_;
};

}  // namespace quorin
