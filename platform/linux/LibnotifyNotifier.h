#pragma once
// Desktop notices through the desktop's notification server, reached with libnotify over the
// session bus. Only this file's implementation sees GLib.
#include "platform/DesktopNotifier.h"

namespace quorin {

class LibnotifyNotifier : public DesktopNotifier {
public:
    Status Notify(const std::vector<DesktopNotice>& notices, std::chrono::milliseconds wait,
                  const std::function<bool()>& stop) override;
};

}  // namespace quorin
