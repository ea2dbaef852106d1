#pragma once
// Help shown in a plain window of its own, from HTML pages built into the program.
#include <QPointer>
#include <QString>
#include <QTextBrowser>

#include "platform/qt/Help.h"

namespace quorin {

class HelpWindow : public Help {
public:
    // pageFolder holds the pages, such as "qrc:/help/".
    explicit HelpWindow(QString pageFolder = QStringLiteral("qrc:/help/"));
    ~HelpWindow() override;

    void Initialize() override;
    void ShowTopic(const QString& topic, QWidget* owner) override;
    void CloseAll() override;
    void End() override;

    // The window while one is open, for tests and the render tool.
    QTextBrowser* window() const { return browser_.data(); }

private:
    QString pageFolder_;
    // Owned by its owner window when it has one, else by this object; gone with its owner.
    QPointer<QTextBrowser> browser_;
    // Keeps the page at its anchor while the window is laid out; a child of the window.
    QPointer<QObject> keeper_;
};

}  // namespace quorin
