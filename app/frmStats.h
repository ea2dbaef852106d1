#pragma once
// The stats dialog: a SnapShot's drive and date, and its comment to edit. OK writes the comment
// (an empty one removes the comment file); closing the dialog keeps it unchanged. It keeps the
// drive and the SnapShot it shows as data: the labels only show them.
#include <QDialog>
#include <QPixmap>
#include <QString>

#include <string>

#include "store/SnapshotStore.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorin {

class Messages;

class frmStats : public QDialog {
    Q_OBJECT
public:
    frmStats(SnapshotStore& store, Messages& messages, QWidget* parent = nullptr);

    // Fills lblDrive, lblDate and txtComments with a SnapShot of drive `letter`, as the list shows it.
    void Show(char letter, const SnapshotEntry& snapshot);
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
    char letter_ = 0;  // 0: nothing shown, OK writes nothing
    std::string displayName_;
    std::string comment_;
    QString shownComment_;  // what txtComments was given for comment_
    QPixmap background_;
};

}  // namespace quorin
