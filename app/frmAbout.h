#pragma once
// The About box: the version, the maker's web page and support address, and the legal notice.
#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace quorin {

class Shell;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Shell& shell, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* lblVersion = nullptr;
    QLabel* lblWebLink = nullptr;
    QLabel* lblEmail = nullptr;
    QPushButton* cmdOK = nullptr;

    Shell& shell_;
    QPixmap background_;
};

}  // namespace quorin
