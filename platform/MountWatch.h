#pragma once
// Notice of changes to the mount table: something was mounted or unmounted.
namespace quorin {

class MountWatch {
public:
    virtual ~MountWatch() = default;
    // True when the mount table changed since the last call; never waits.
    virtual bool Changed() = 0;
};

}  // namespace quorin
