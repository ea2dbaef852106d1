#include "platform/qt/HelpWindow.h"

#include <QTextBrowser>
#include <QUrl>

namespace quorin {

HelpLocation ParseHelpTopic(const QString& topic) {
    HelpLocation where{QStringLiteral("Help.html"), {}};
    const qsizetype inside = topic.indexOf(QStringLiteral("::/"));
    if (inside < 0) return where;
    QString rest = topic.mid(inside + 3);
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        where.anchor = rest.mid(hash + 1);
        rest.truncate(hash);
    }
    if (!rest.isEmpty()) where.page = rest;
    return where;
}

HelpWindow::HelpWindow(QString pageFolder) : pageFolder_(std::move(pageFolder)) {}

HelpWindow::~HelpWindow() { delete browser_.data(); }

void HelpWindow::Initialize() {}

void HelpWindow::ShowTopic(const QString& topic, QWidget* owner) {
    const HelpLocation where = ParseHelpTopic(topic);
    if (!browser_) {
        browser_ = new QTextBrowser;
        browser_->setObjectName(QStringLiteral("helpWindow"));
        browser_->setWindowTitle(QStringLiteral("Korvela Quorin Help"));
        browser_->setOpenExternalLinks(true);
        browser_->resize(800, 600);
    }
    // A window of its own that belongs to the asker: a modal dialog blocks every window but
    // its own, so help outside it could not be scrolled or closed until the dialog closed.
    if (browser_->parentWidget() != owner || !browser_->isWindow()) browser_->setParent(owner, Qt::Window);
    QUrl url(pageFolder_ + where.page);
    if (!where.anchor.isEmpty()) url.setFragment(where.anchor);
    browser_->setSource(url);
    if (!where.anchor.isEmpty()) browser_->scrollToAnchor(where.anchor);
    browser_->showMaximized();
    browser_->raise();
    browser_->activateWindow();
}

void HelpWindow::CloseAll() {
    if (browser_) browser_->close();
}

void HelpWindow::End() { delete browser_.data(); }

}  // namespace quorin
