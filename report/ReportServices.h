#pragma once
// What a report window needs from the rest of the program. The main window fills this in once
// and gives it to its ReportHost.
#include <functional>
#include <string_view>

class QWidget;

namespace quorin {

class DriveInfo;
class FileTypeIcons;
class Messages;
class SaveFilePicker;
class SettingsStore;
class Shell;
class SnapshotStore;

struct ReportServices {
    const SnapshotStore& store;  // where the result database of a drive lies
    FileTypeIcons& icons;        // pictures of file types the image list lacks
    Shell& shell;                // Open and Properties of the popup menus
    DriveInfo& drives;           // where the stored paths of a drive lie on this machine
    Messages& messages;          // a report that could not be saved
    SaveFilePicker& savePicker;  // "Save report as..."
    SettingsStore& settings;     // the folder "Save report as..." last used
    // Opens a help topic, such as "Help.chm::/Help.html#Report", in a window that belongs to owner.
    std::function<void(std::string_view topic, QWidget* owner)> showHelp;
    // The main window's progress label, and its yield, while a report loads.
    std::function<void(std::string_view text)> progressText;
    std::function<void()> yield;
};

}  // namespace quorin
