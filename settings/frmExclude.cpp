/*
 * Builds the folder-list dialog from one of three ExcludeSetup records and carries out its
 * commands. The constructor lays out the list and buttons from the setup: the custom-folder button
 * only when hasCustom is set, and the help label only when help is not empty. It then reads the
 * section's entries into entries_ and shows them. Each command changes entries_ first and the tree
 * widget after, so row i keeps showing entry i. Only OkCommand writes entries_ back to the
 * section, and a failed write leaves the dialog open with its entries.
 */
#include "settings/frmExclude.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/SettingsKeys.h"
#include "platform/qt/VisibleString.h"
#include "resources/Pictures.h"
#include "store/Collation.h"

namespace quorin {

// No custom-folder button, no help line and no defaults function, so Default falls back to
// DefaultEntries.
const ExcludeSetup kExcludeS{QStringLiteral("frmExcludeS"), QStringLiteral("Do NOT scan these locations"),
                             std::string(kScanListSection), QStringLiteral("listNotScan"),
                             QStringLiteral("imgNotScan"),  false,
                             std::string(kExScanKey)};
// The only set-up with hasCustom true and a defaults function left unset, so it has the "Add
// custom folder..." button and the exclusion lists' default.
const ExcludeSetup kExcludeT{
    QStringLiteral("frmExcludeT"),  QStringLiteral("Do NOT trace changes under these locations"),
    std::string(kTraceListSection), QStringLiteral("listNotTrack"),
    QStringLiteral("imgNotTrack"),  true,
    std::string(kExTrackKey)};

// An empty switchKey, a help text that adds the label and makes the dialog 340 high instead of
// 300, and its own Default list from DefaultFingerprintEntries.
const ExcludeSetup kFingerprint{
    QStringLiteral("frmFingerprint"),
    QStringLiteral("Fingerprint list"),
    std::string(kFingerprintSection),
    QStringLiteral("listFingerprint"),
    QStringLiteral("imgFingerprint"),
    true,
    std::string(),
    QStringLiteral("Each scan records a fingerprint (SHA-256) of the content of every file under these folders, so "
                   "a comparison tells an edited file even when its size and date were put back."),
    &DefaultFingerprintEntries};

namespace {

// With autoDefault off, a focused button does not take over Enter, so Enter stays with cmdOk, the
// one default button.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    // One width in both set-ups, so the twins look alike whether or not "Add custom folder..." is there.
    b->setFixedWidth(140);
    return b;
}

}  // namespace

// setup_ is a reference, so the setup must outlive the dialog; the three set-ups above are
// namespace-level constants and do.
frmExclude::frmExclude(const ExcludeSetup& setup, SettingsServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      setup_(setup),
      services_(services) {
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.caption);

    list = new QTreeWidget(this);
    list->setObjectName(setup_.listName);
    // The list's one picture, the folder, stands for the image list of the same name.
    list->setProperty("imageList", setup_.imageListName);
    list->setColumnCount(1);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    cmdAdd = button(QStringLiteral("Add..."), "cmdAdd", this);
    if (setup_.hasCustom) cmdCustom = button(QStringLiteral("Add custom folder..."), "cmdCustom", this);
    cmdRemove = button(QStringLiteral("Remove"), "cmdRemove", this);
    cmdRemoveAll = button(QStringLiteral("Remove All"), "cmdRemoveAll", this);
    cmdDefault = button(QStringLiteral("Default"), "cmdDefault", this);
    cmdOk = button(QStringLiteral("&OK"), "cmdOk", this);
    cmdOk->setDefault(true);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);

    auto* buttons = new QVBoxLayout;
    // cmdCustom is still null when hasCustom is false, and the test skips it.
    for (QPushButton* b : {cmdAdd, cmdCustom, cmdRemove, cmdRemoveAll, cmdDefault})
        if (b) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QHBoxLayout;
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    auto* whole = new QVBoxLayout(this);
    if (!setup_.help.isEmpty()) {
        lblHelp = new QLabel(setup_.help, this);
        lblHelp->setObjectName(QStringLiteral("lblHelp"));
        lblHelp->setWordWrap(true);
        whole->addWidget(lblHelp);
    }
    whole->addLayout(layout, 1);

    connect(cmdAdd, &QPushButton::clicked, this, &frmExclude::AddCommand);
    if (cmdCustom) connect(cmdCustom, &QPushButton::clicked, this, &frmExclude::CustomCommand);
    connect(cmdRemove, &QPushButton::clicked, this, &frmExclude::RemoveCommand);
    connect(cmdRemoveAll, &QPushButton::clicked, this, &frmExclude::RemoveAllCommand);
    connect(cmdDefault, &QPushButton::clicked, this, &frmExclude::DefaultCommand);
    connect(cmdOk, &QPushButton::clicked, this, &frmExclude::OkCommand);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Read only after the widgets exist, because ShowEntries fills list.
    entries_ = ReadEntries(services_.settings, setup_.section);
    ShowEntries();
    setFixedSize(560, lblHelp ? 340 : 300);
}

// An empty result means the picker was closed without a folder. The picked path is turned into its
// drive form and upper-cased in ASCII before AddEntry checks it.
void frmExclude::AddCommand() {
    const QString picked = services_.picker.PickFolder(this);
    if (picked.isEmpty()) return;
    // A folder that no drive holds has no entry form; the walker could never meet it.
    const auto form = DriveForm(services_.drives.Drives(), picked.toStdString());
    if (!form) return;
    AddEntry(UpperAscii(*form));
}

// A cancelled prompt gives an empty text, which goes through EntryFromTypedFolder like any typed
// one. When no entry comes back, the warning quotes the text as typed.
void frmExclude::CustomCommand() {
    const QString typed =
        services_.messages.Input(InputRequest{kCustomFolderPrompt, kAppTitle, QString()}).value_or(QString());
    const auto entry = EntryFromTypedFolder(services_.drives.Drives(), typed.toStdString());
    if (!entry) {
        services_.messages.Show(typed + kCustomFolderRefused, MessageIcon::Warning);
        return;
    }
    AddEntry(*entry);
}

bool frmExclude::AddLocation(const QString& text) { return AddEntry(text.toStdString()); }

// A text that EntryFromText turns into nothing is refused without a message. A duplicate is
// refused with a message that shows the entry through VisibleString, the same escapes its row
// uses.
bool frmExclude::AddEntry(std::string_view text) {
    const std::string entry = EntryFromText(text);
    if (entry.empty()) return false;
    if (IsListed(entries_, entry)) {
        services_.messages.Show(MessageRequest{kDuplicateTitle, VisibleString(entry) + kDuplicateSuffix,
                                               MessageIcon::Information, MessageButtons::Ok});
        return false;
    }
    AppendItem(entry);
    SizeColumn();
    return true;
}

// Single selection makes front() the one selected row. Its index is the entry's index because row
// i shows entry i. The bounds test guards the erase if the two ever disagree, and the item is
// deleted only after the entry is erased.
void frmExclude::RemoveCommand() {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return;
    const int row = list->indexOfTopLevelItem(selected.front());
    if (row < 0 || std::size_t(row) >= entries_.size()) return;
    entries_.erase(entries_.begin() + row);
    delete selected.front();
    SizeColumn();
}

// Only the in-memory list is emptied; the section keeps its entries until OK writes.
void frmExclude::RemoveAllCommand() {
    entries_.clear();
    ShowEntries();
}

// Replaces the entries outright rather than merging, using the drives known at the moment of the
// click.
void frmExclude::DefaultCommand() {
    entries_ = setup_.defaults ? setup_.defaults(services_.drives.Drives())
                               : DefaultEntries(services_.drives.Drives(), UserCacheFolder());
    ShowEntries();
}

// Returning before accept keeps the dialog open with the unsaved entries, so the user can retry or
// cancel.
void frmExclude::OkCommand() {
    const Status saved = WriteEntries(services_.settings, setup_.section, entries_);
    if (!saved) return ShowSaveFailure(services_.messages, saved);
    accept();
}

void frmExclude::AppendItem(const std::string& entry) {
    entries_.push_back(entry);
    ShowRow(entry);
}

void frmExclude::ShowEntries() {
    list->clear();
    for (const std::string& entry : entries_) ShowRow(entry);
    SizeColumn();
}

// Created with list as parent, so the row goes at the end, matching push_back in AppendItem.
void frmExclude::ShowRow(const std::string& entry) {
    auto* item = new QTreeWidgetItem(list, QStringList{VisibleString(entry)});
    item->setIcon(0, QIcon(QString::fromLatin1(pictures::kFolderClosed)));
}

// An empty list gets kEmptyColumnWidth so its column spans the list. Otherwise the column fits its
// longest row, and with the last section not stretched, a long path brings up the horizontal
// scroll bar.
void frmExclude::SizeColumn() {
    if (list->topLevelItemCount() == 0)
        list->setColumnWidth(0, kEmptyColumnWidth);
    else
        list->resizeColumnToContents(0);
}

}  // namespace quorin
