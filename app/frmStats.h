#pragma once
// The stats dialog: a SnapShot's drive and date, what its scan recorded (lblFacts, beside them),
// and its comment to edit. OK writes the comment (an empty one removes the comment file); one
// that can't be written keeps the dialog open with the text; closing the dialog keeps it unchanged. It keeps the
// drive and the SnapShot it shows as data: the labels only show them.
#include <QDialog>
#include <QLocale>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <string>

#include "store/SnapshotStore.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorin {

class Messages;
struct MadeRecord;

// The lines of lblFacts for a SnapShot of format `version`: files, folders, size, unread and
// excluded folders where its scan recorded them (version 1 on), and the format version.
QStringList SnapshotFactLines(int version, const MadeRecord* made, std::size_t unread, std::size_t excluded,
                              const QLocale& locale = QLocale());

class frmStats : public QDialog {
    Q_OBJECT
public:
    frmStats(SnapshotStore& store, Messages& messages, QWidget* parent = nullptr);

    // Fills lblDrive, lblDate and txtComments with a SnapShot of drive `letter`, as the list shows
    // it, and lblFacts with the record of its scan.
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
    QLabel* lblFacts = nullptr;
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
