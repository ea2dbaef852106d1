#pragma once
// The help viewer: the program's own HTML pages, addressed by the topic texts of a help file
// ("Help.chm" for the first page, "Help.chm::/Help.html#Settings" for an anchor in it).
#include <QString>

class QWidget;

namespace quorin {

inline const QString kHelpDefaultTopic = QStringLiteral("Help.chm");
inline const QString kHelpSettingsTopic = QStringLiteral("Help.chm::/Help.html#Settings");
inline const QString kHelpReportTopic = QStringLiteral("Help.chm::/Help.html#Report");

class Help {
public:
    virtual ~Help() = default;
    virtual void Initialize() = 0;
    // Opens the help window (maximized) at the topic. The window belongs to `owner`, the window
    // that asked for it (none: the program), so it takes input while that window is modal and
    // closes with it.
    virtual void ShowTopic(const QString& topic, QWidget* owner) = 0;
    virtual void CloseAll() = 0;
    virtual void End() = 0;
};

// The page and anchor a topic names: "Help.chm::/Help.html#Report" -> {"Help.html", "Report"};
// a topic without a page ("Help.chm") names the first page, "Help.html".
struct HelpLocation {
    QString page;
    QString anchor;
};
HelpLocation ParseHelpTopic(const QString& topic);

}  // namespace quorin
