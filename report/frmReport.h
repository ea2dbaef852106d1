#pragma once
// The Trace Report: folders with new files, folders with deleted files, the modified files and the
// moved files of one comparison. The comparison fills it while it is hidden, then GetData loads the trees and
// Show shows it. It keeps the drive's result database open while it lives and deletes the file
// when it closes.
#include <QPoint>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compare/CompareSinks.h"
#include "report/FileImages.h"
#include "report/ReportImages.h"
#include "report/ReportServices.h"

class QAbstractItemModel;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTreeView;

namespace quorin {

class FolderTreeModel;
class ModifiedListModel;
class MovedListModel;
class ResultReader;

// Ids of the popup menu items; the gap in the file menu is its separator.
enum ReportMenuId {
    kReportMenuOpen = 1,
    kReportMenuMissing = 2,
    kReportMenuProperties = 3,
    kReportMenuSave = 4,
    kReportMenuCopyPath = 5,
    kReportMenuOpenFolder = 6,
};

class frmReport : public QWidget, public CompareReport {
    Q_OBJECT
public:
    explicit frmReport(ReportServices services, QWidget* parent = nullptr);
    ~frmReport() override;

    void SetChanges(std::string_view caption) override;
    void SetDrive(std::string_view drive) override;
    void SetSnapshots(std::string_view older, std::string_view newer, std::optional<std::int64_t> olderUtc,
                      std::optional<std::int64_t> newerUtc) override;
    void SetRoots(std::string_view olderRoot, std::string_view newerRoot) override;
    void AddModified(std::span<const Change> changes) override;
    void AddNotCompared(std::string_view put, std::string_view reason) override;
    Status GetData(char driveLetter) override;
    void Show() override;

    const ReportImages& imgListFolders() const { return images_; }
    FolderTreeModel& newFiles() const { return *newModel_; }
    FolderTreeModel& deletedFiles() const { return *deletedModel_; }
    ModifiedListModel& modifiedFiles() const { return *modifiedModel_; }
    MovedListModel& movedFiles() const { return *movedModel_; }
    QCheckBox* unexplainedOnly() const { return chkUnexplained; }

    QMenu* FileMenu() const { return fileMenu_.get(); }
    QMenu* MissingMenu() const { return missingMenu_.get(); }
    QMenu* NotComparedMenu() const { return notComparedMenu_.get(); }
    // Seam: how a popup menu is shown (default: QMenu::exec at the point, returning the chosen
    // action or null).
    void setMenuTracker(std::function<QAction*(QMenu&, const QPoint&)> tracker) { menuTracker_ = std::move(tracker); }
    // Shows the menu at `at` (the mouse pointer) and carries out Open, Open containing folder or
    // Properties on a real path, Copy path (copyText, else the path), or Save report as.
    void ShowFileMenu(QMenu& menu, const std::filesystem::path& path);
    void ShowFileMenu(QMenu& menu, const std::filesystem::path& path, const QPoint& at, const QString& copyText = {});
    // "Save report as...": asks where, then writes every file of the comparison.
    void SaveReportAs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BuildHeader();
    void BuildTabs();
    void BuildNotComparedTab();
    QTreeView* AddTreeTab(const QString& caption, const char* name, QAbstractItemModel* model);
    void ApplyLayout();
    // The modifications' column: as wide as its widest text, measured once the list is filled,
    // and at least as wide as the room the File column leaves.
    void MeasureModifications();
    void FitModifications();
    void FitFrame();
    // Tab captions with their counts, the summary line, or the words for a comparison without changes.
    void ShowTotals();
    // "Only changes no package explains": the trees read again, the lists filtered.
    void ShowUnexplainedOnly(bool only);
    void Unload();
    void BuildFileMenu();
    void BuildMissingMenu();
    void BuildNotComparedMenu();
    // The MouseUp of a tree or of the list, right button; from the keyboard, at the selected row.
    void ShowMenuForSelection(const QTreeView& view, std::optional<QPoint> at = std::nullopt);
    bool HandleViewKey(QTreeView& view, QEvent* event);
    // Enter or a double-click: a file is opened; a folder only expands or collapses.
    void OpenSelectedFile(const QTreeView& view, const QModelIndex& index);
    // Open of the menu, Enter and a double-click alike.
    void OpenPath(const std::filesystem::path& path);
    void CopySelectedPath(const QTreeView& view);
    bool IsFileIndex(const QTreeView& view, const QModelIndex& index) const;
    // A row's stored path, and its real path when the comparison knew it.
    struct EntryPaths {
        std::string stored;
        std::optional<std::string> real;
    };
    std::optional<EntryPaths> SelectedPaths(const QTreeView& view) const;
    std::optional<EntryPaths> PathsAt(const QTreeView& view, const QModelIndex& index) const;
    // A row looked up once for its menu: where the entry is now, as what it was (a folder or a
    // file; nothing when it is gone), and what Copy path gives: the real path, else the existing
    // one found, else the stored form.
    struct FoundEntry {
        std::optional<std::filesystem::path> existing;
        QString copyText;
    };
    FoundEntry Find(const EntryPaths& paths) const;
    // Where the folder that holds a stored folder or file lies on this machine, if it is there.
    std::optional<std::filesystem::path> ContainingFolder(std::string_view stored) const;
    // Copy path and Save report as..., the last items of both menus.
    static void AddPathAndSaveItems(QMenu& menu);

    ReportServices services_;
    ReportImages images_;  // imgListFolders
    FileImages fileImages_;
    std::unique_ptr<ResultReader> reader_;
    std::optional<char> reportDrive_;
    bool placed_ = false;
    std::string older_, newer_, drive_;
    std::string olderRoot_, newerRoot_;  // set only when they differ
    std::optional<std::int64_t> olderUtc_, newerUtc_;
    bool packagesAsked_ = false;  // the comparison said which changes the package manager explains
    std::unique_ptr<QMenu> fileMenu_;
    std::unique_ptr<QMenu> missingMenu_;
    std::unique_ptr<QMenu> notComparedMenu_;
    std::function<QAction*(QMenu&, const QPoint&)> menuTracker_;

    FolderTreeModel* newModel_ = nullptr;
    FolderTreeModel* deletedModel_ = nullptr;
    ModifiedListModel* modifiedModel_ = nullptr;
    int modificationsWidth_ = 0;  // of the widest modification text measured
    MovedListModel* movedModel_ = nullptr;
    QStandardItemModel* notComparedModel_ = nullptr;
    std::vector<std::pair<std::string, std::string>> notCompared_;  // folder, reason

    QLabel* imgMid = nullptr;
    QLabel* imgFirst = nullptr;
    QLabel* imgSecond = nullptr;
    QLabel* imgTrace = nullptr;
    QLabel* lblForDrive = nullptr;
    QLabel* lblDrive = nullptr;
    QLabel* lblChanges = nullptr;
    QLabel* lblSummary = nullptr;
    QLabel* lblNoChanges = nullptr;
    QCheckBox* chkUnexplained = nullptr;
    QPushButton* cmdHelp = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTreeView* tvNewFiles = nullptr;
    QTreeView* tvDeletedFiles = nullptr;
    QTreeView* lvModifiedFiles = nullptr;
    QTreeView* lvMovedFiles = nullptr;
    QTreeView* lvNotCompared = nullptr;
};

}  // namespace quorin
