#include "app/Hints.h"

namespace quorin {

QString HintFor(const QString& controlName) {
    static const struct {
        const char* control;
        const char* hint;
    } hints[] = {
        {"cmdScan", "Make SnapShot for checked drives"},
        {"cmdProps", "Display selected drive properties"},
        {"cmdCompare", "Select SnapShot that you want to Compare"},
        {"cmdViewStats", "View/Edit selected SnapShot stats and comments"},
        {"cmdDelete", "Delete selected SnapShots"},
        {"cmdDeleteAll", "Delete ALL SnapShots for current drive"},
        {"cmdSettings", "Open Settings dialog"},
        {"cdmAbout", "About"},
        {"cmdHelp", "Help dialog"},
        {"cmdMinimize", "Minimize to taskbar"},
        {"cmdExit", "Exit"},
        {"cmdStop", "STOP the current process"},
        {"lblWebLink", "Visit Korvela on Web"},
    };
    for (const auto& h : hints)
        if (controlName == QLatin1String(h.control)) return QString::fromLatin1(h.hint);
    return {};
}

}  // namespace quorin
