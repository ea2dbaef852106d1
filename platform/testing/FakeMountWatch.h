#pragma once
#include <utility>

#include "platform/MountWatch.h"

namespace quorin {

// Test double: changed when told so.
class FakeMountWatch : public MountWatch {
public:
    bool Changed() override { return std::exchange(changed_, false); }
    void Signal() { changed_ = true; }

private:
    bool changed_ = false;
};

}  // namespace quorin
