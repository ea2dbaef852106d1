#pragma once
// The stats dialog: a SnapShot's drive and date, and its comment to edit. OK writes the comment
// (an empty one removes the comment file); closing the dialog keeps it unchanged.
#include <QDialog>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorin {

class Messages;
class SnapshotStore;

class frmStats : public QDialog {
    Q_OBJECT
public:
    frmStats(SnapshotStore& store, Messages& messages, QWidget* parent = nullptr);

    // Fills lblDrive, lblDate and txtComments.
    void Show(const QString& driveCaption, const QString& displayName, const QString& comment);
    void OkCommand();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* lblSnapShot = nullptr;
    QLabel* lblDrive = nullptr;
    QLabel* lblMadeon = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblCommentary = nullptr;
    QLineEdit* txtComments = nullptr;
    QPushButton* cmdOK = nullptr;

    SnapshotStore& store_;
    Messages& messages_;
    QPixmap background_;
};

}  // namespace quorin
