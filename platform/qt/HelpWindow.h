#pragma once
// Help shown in a plain window of its own, from HTML pages built into the program.
#include <QString>

#include <memory>

#include "platform/qt/Help.h"

class QTextBrowser;

namespace quorin {

class HelpWindow : public Help {
public:
    // pageFolder holds the pages, such as "qrc:/help/".
    explicit HelpWindow(QString pageFolder = QStringLiteral("qrc:/help/"));
    ~HelpWindow() override;

    void Initialize() override;
    void ShowTopic(const QString& topic) override;
    void CloseAll() override;
    void End() override;

    // The window while one is open, for tests and the render tool.
    QTextBrowser* window() const { return browser_.get(); }

private:
    QString pageFolder_;
    std::unique_ptr<QTextBrowser> browser_;
};

}  // namespace quorin
