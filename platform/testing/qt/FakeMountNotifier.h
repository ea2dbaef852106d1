#pragma once
#include "platform/qt/MountNotifier.h"

namespace quorin {

// Test double: a change when told so.
class FakeMountNotifier : public MountNotifier {
public:
    using MountNotifier::MountNotifier;
    void Signal() { Notify(); }
};

}  // namespace quorin
