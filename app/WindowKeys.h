#pragma once
// Keys that work in every window of the program: F1 opens the help at the page of the window in
// front, and Esc or Ctrl+W close the help window.
#include <QObject>
#include <QString>

namespace quorin {

class Help;

// The help topic of a window, by its object name: its own page where the help has one, else the
// first page; none for the help window itself.
QString HelpTopicFor(const QString& windowName);

class WindowKeys : public QObject {
public:
    // Watches the key presses of the whole program while it lives.
    WindowKeys(Help& help, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Help& help_;
};

}  // namespace quorin
