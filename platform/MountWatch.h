#pragma once
// Notice of changes to the mount table: something was mounted or unmounted.
#include <utility>

namespace quorin {

class MountWatch {
public:
    virtual ~MountWatch() = default;
    // True when the mount table changed since the last call; never waits.
    virtual bool Changed() = 0;
};

// The kernel flags a change of /proc/self/mountinfo to poll() as POLLPRI and POLLERR, once per
// open descriptor, so every watch sees every change.
class LinuxMountWatch : public MountWatch {
public:
    LinuxMountWatch();
    ~LinuxMountWatch() override;
    LinuxMountWatch(const LinuxMountWatch&) = delete;
    LinuxMountWatch& operator=(const LinuxMountWatch&) = delete;

    bool Changed() override;
    // For an event loop to wait on (as an exceptional condition); -1 when the table can't be read.
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

// Test double: changed when told so.
class FakeMountWatch : public MountWatch {
public:
    bool Changed() override { return std::exchange(changed_, false); }
    void Signal() { changed_ = true; }

private:
    bool changed_ = false;
};

}  // namespace quorin
