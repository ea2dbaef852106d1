#pragma once
// The splash window shown while the program starts: a picture and the version, on top of every
// other window, with the wait cursor for as long as it is shown.
#include <QPixmap>
#include <QWidget>

class QLabel;

namespace quorin {

// "Version 1.5.0" from the build's version numbers.
QString VersionText();

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restoreCursor();

    QLabel* lblVersion = nullptr;
    QPixmap background_;
    bool waitCursor_ = false;
};

}  // namespace quorin
