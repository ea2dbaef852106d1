/*
 * Maps windows to help pages and filters the key presses of the whole application: F1 opens the
 * page of the window holding the focused widget, and Esc or Ctrl+W close the help window.
 * HelpTopicFor matches the window's object name against a fixed table and falls back to the
 * default topic.
 */
#include "app/WindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/qt/Help.h"

namespace quorin {

namespace {

const QString kHelpWindowName = QStringLiteral("helpWindow");

}  // namespace

QString HelpTopicFor(const QString& windowName) {
    static const struct {
        const char* window;
        const char* anchor;
    } pages[] = {{"frmReport", "Report"},   {"frmSettings", "Settings"}, {"frmExcludeS", "Lists"},
                 {"frmExcludeT", "Lists"},  {"frmFingerprint", "Lists"}, {"frmCompare", "SnapShots"},
                 {"frmStats", "SnapShots"}, {"frmProperties", "Drives"}};
    // The help window has no page of its own; the empty topic makes F1 there pass on to the
    // widget.
    if (windowName == kHelpWindowName) return {};
    for (const auto& page : pages)
        if (windowName == QLatin1String(page.window))
            return QStringLiteral("Help.chm::/Help.html#") + QLatin1String(page.anchor);
    return kHelpDefaultTopic;
}

WindowKeys::WindowKeys(Help& help, QObject* parent) : QObject(parent), help_(help) { qApp->installEventFilter(this); }

// A key press reaches the focus widget of the window in front first; whatever the widget, its
// window decides the page.
bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    QWidget* window = static_cast<QWidget*>(watched)->window();
    // Only a bare F1 counts; Shift+F1 or Ctrl+F1 go on to the widget.
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        const QString topic = HelpTopicFor(window->objectName());
        if (topic.isEmpty()) return false;
        help_.ShowTopic(topic, window);
        return true;
    }
    const bool closeKey = (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) ||
                          (key->key() == Qt::Key_W && key->modifiers() == Qt::ControlModifier);
    // Esc and Ctrl+W are taken only in the help window; in every other window they reach the
    // widget as usual.
    if (closeKey && window->objectName() == kHelpWindowName) {
        window->close();
        return true;
    }
    return false;
}

}  // namespace quorin
