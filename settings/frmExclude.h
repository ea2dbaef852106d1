#pragma once
// The folder list dialog, in its three set-ups: frmExcludeS (do not scan), frmExcludeT (do not
// trace) and frmFingerprint (the folders whose files get a fingerprint of their content). The list is read from its
// section when the dialog opens and written only by OK; Cancel, Esc and the close box discard every change. The dialog
// keeps the entries as the bytes they are: row i shows entry i, with visible escapes, and no command reads a row's text
// back.
#include <QDialog>
#include <QString>

#include <string>
#include <string_view>

#include "config/ExclusionLists.h"
#include "settings/SettingsServices.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace quorin {

inline const QString kDuplicateSuffix = QStringLiteral(" is already in exlude list !");
inline const QString kDuplicateTitle = QStringLiteral("Korvela Melvarn");
inline const QString kCustomFolderPrompt = QStringLiteral("Add custom folder");
inline const QString kCustomFolderRefused = QStringLiteral(
    " is not a folder of any drive.\nType a full path, such as /home/anna/tmp,\nor a drive and its folders, such as "
    "C:\\HOME\\ANNA\\TMP.");

struct ExcludeSetup {
    QString objectName;
    QString caption;
    std::string section;
    QString listName;
    QString imageListName;
    bool hasCustom = false;
    std::string switchKey;  // the "Settings" key that makes the scan or the comparison apply the list
    QString help = {};      // a line above the list, for a list whose caption does not say it all
    // The Default button's list; none: the exclusion lists' default.
    ExclusionEntries (*defaults)(const std::vector<Drive>& drives) = nullptr;
};

extern const ExcludeSetup kExcludeS;
extern const ExcludeSetup kExcludeT;
extern const ExcludeSetup kFingerprint;

class frmExclude : public QDialog {
    Q_OBJECT
public:
    frmExclude(const ExcludeSetup& setup, SettingsServices services, QWidget* parent = nullptr);

    const ExcludeSetup& setup() const { return setup_; }
    // The entries shown, in list order.
    const ExclusionEntries& Entries() const { return entries_; }

    void AddCommand();
    void CustomCommand();
    // Adds a text as an entry; refuses a duplicate with a message. False when nothing was added.
    bool AddLocation(const QString& text);
    void RemoveCommand();
    void RemoveAllCommand();
    void DefaultCommand();
    void OkCommand();

private:
    bool AddEntry(std::string_view text);
    void AppendItem(const std::string& entry);  // to the entries and the list
    void ShowEntries();                         // the list anew from the entries
    void ShowRow(const std::string& entry);
    void SizeColumn();

    QLabel* lblHelp = nullptr;    // frmFingerprint only
    QTreeWidget* list = nullptr;  // listNotScan, listNotTrack or listFingerprint
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCustom = nullptr;  // frmExcludeT only
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdRemoveAll = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    const ExcludeSetup& setup_;
    SettingsServices services_;
    ExclusionEntries entries_;
};

// The width an empty list's column gets: the list's inner width, so its header spans the list.
inline constexpr int kEmptyColumnWidth = 347;

}  // namespace quorin
