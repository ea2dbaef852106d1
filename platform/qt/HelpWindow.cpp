#include "platform/qt/HelpWindow.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

namespace quorin {

namespace {

// Holds the page at its anchor until the user moves it. A window manager maximises the window
// after it is shown, and every new width lays the page out anew and moves the anchor's block, so
// a scroll made before that lands anywhere.
class AnchorKeeper : public QObject {
public:
    explicit AnchorKeeper(QTextBrowser* browser) : QObject(browser), browser_(browser) {
        browser->installEventFilter(this);
        browser->viewport()->installEventFilter(this);
        browser->verticalScrollBar()->installEventFilter(this);
    }

    void Keep(const QString& anchor) {
        anchor_ = anchor;
        if (anchor_.isEmpty()) {
            browser_->verticalScrollBar()->setValue(0);
            return;
        }
        browser_->scrollToAnchor(anchor_);
        ScrollSoon();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Resize:
                ScrollSoon();
                break;
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::Wheel:
                anchor_.clear();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // After the event: the layout for the new size is made once the resize has been handled.
    void ScrollSoon() {
        if (anchor_.isEmpty()) return;
        QTimer::singleShot(0, this, [this] {
            if (!anchor_.isEmpty()) browser_->scrollToAnchor(anchor_);
        });
    }

    QTextBrowser* browser_;
    QString anchor_;
};

}  // namespace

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
        keeper_ = new AnchorKeeper(browser_);
    }
    // A window of its own that belongs to the asker: a modal dialog blocks every window but
    // its own, so help outside it could not be scrolled or closed until the dialog closed.
    if (browser_->parentWidget() != owner || !browser_->isWindow()) browser_->setParent(owner, Qt::Window);
    QUrl url(pageFolder_ + where.page);
    if (!where.anchor.isEmpty()) url.setFragment(where.anchor);
    browser_->setSource(url);
    browser_->showMaximized();
    static_cast<AnchorKeeper*>(keeper_.data())->Keep(where.anchor);
    browser_->raise();
    browser_->activateWindow();
}

void HelpWindow::CloseAll() {
    if (browser_) browser_->close();
}

void HelpWindow::End() { delete browser_.data(); }

}  // namespace quorin
