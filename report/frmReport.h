#pragma once
// The Trace Report: folders with new files, folders with deleted files, and the modified files
// of one comparison. The comparison fills it while it is hidden, then GetData loads the trees and
// Show shows it. It keeps the drive's result database open while it lives and deletes the file
// when it closes.
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "compare/CompareSinks.h"
#include "report/FileImages.h"
#include "report/ReportImages.h"
#include "report/ReportServices.h"

class QAbstractItemModel;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace quorin {

class FolderTreeModel;
class ModifiedListModel;
class ResultReader;

// Ids of the popup menu items; the gap in the file menu is its separator.
enum ReportMenuId { kReportMenuOpen = 1, kReportMenuMissing = 2, kReportMenuProperties = 3 };

class frmReport : public QWidget, public CompareReport {
    Q_OBJECT
public:
    explicit frmReport(ReportServices services, QWidget* parent = nullptr);
    ~frmReport() override;

    void SetChanges(std::string_view caption) override;
    void SetDrive(std::string_view drive) override;
    void AddModified(std::string_view path, std::string_view modification) override;
    Status GetData(char driveLetter) override;
    void Show() override;

    const ReportImages& imgListFolders() const { return images_; }
    FolderTreeModel& newFiles() const { return *newModel_; }
    FolderTreeModel& deletedFiles() const { return *deletedModel_; }
    ModifiedListModel& modifiedFiles() const { return *modifiedModel_; }

    QMenu* FileMenu() const { return fileMenu_.get(); }
    QMenu* MissingMenu() const { return missingMenu_.get(); }
    // Seam: how a popup menu is shown (default: QMenu::exec at the point, returning the chosen
    // action or null).
    void setMenuTracker(std::function<QAction*(QMenu&, const QPoint&)> tracker) { menuTracker_ = std::move(tracker); }
    // Shows the menu at the mouse pointer and carries out Open or Properties on a real path.
    void ShowFileMenu(QMenu& menu, const std::filesystem::path& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildHeader();
    void BuildTabs();
    QTreeView* AddTreeTab(const QString& caption, const char* name, QAbstractItemModel* model);
    void ApplyLayout();
    void Unload();
    void BuildFileMenu();
    void BuildMissingMenu();
    // The MouseUp of a tree or of the list, right button.
    void ShowMenuForSelection(const QTreeView& view);
    std::optional<std::string> SelectedStoredPath(const QTreeView& view) const;

    ReportServices services_;
    ReportImages images_;  // imgListFolders
    FileImages fileImages_;
    std::unique_ptr<ResultReader> reader_;
    std::optional<char> reportDrive_;
    bool placed_ = false;
    std::unique_ptr<QMenu> fileMenu_;
    std::unique_ptr<QMenu> missingMenu_;
    std::function<QAction*(QMenu&, const QPoint&)> menuTracker_;

    FolderTreeModel* newModel_ = nullptr;
    FolderTreeModel* deletedModel_ = nullptr;
    ModifiedListModel* modifiedModel_ = nullptr;

    QLabel* imgMid = nullptr;
    QLabel* imgFirst = nullptr;
    QLabel* imgSecond = nullptr;
    QLabel* imgTrace = nullptr;
    QLabel* lblForDrive = nullptr;
    QLabel* lblDrive = nullptr;
    QLabel* lblChanges = nullptr;
    QPushButton* cmdHelp = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTreeView* tvNewFiles = nullptr;
    QTreeView* tvDeletedFiles = nullptr;
    QTreeView* lvModifiedFiles = nullptr;
};

}  // namespace quorin
