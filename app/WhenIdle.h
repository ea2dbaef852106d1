#pragma once
// Runs an action on the main window now, or, while a scan or a comparison keeps it busy, once it
// is idle again (cmdStop hides): what the window shows must not change under a running job. Held
// by its owner, not by the window.
#include <QObject>

#include <functional>

namespace quorin {

class frmMain;

class WhenIdle : public QObject {
public:
    WhenIdle(frmMain& window, std::function<void()> action);

    void Run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMain& window_;
    std::function<void()> action_;
    bool pending_ = false;
};

}  // namespace quorin
