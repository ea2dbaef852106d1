// The popup menus of the Trace Report: Open and Properties of the selected file or folder, or
// "File does not exist" when it is gone.
#include <QAction>
#include <QCursor>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeView>

#include "platform/qt/Messages.h"
#include "platform/qt/Shell.h"
#include "report/FolderTreeModel.h"
#include "report/ModifiedListModel.h"
#include "report/RealPath.h"
#include "report/frmReport.h"

namespace quorin {

void frmReport::BuildFileMenu() {
    fileMenu_ = std::make_unique<QMenu>();
    fileMenu_->setObjectName(QStringLiteral("FileMenu"));
    fileMenu_->addAction(QStringLiteral("Open"))->setData(int(kReportMenuOpen));
    fileMenu_->addSeparator();
    fileMenu_->addAction(QStringLiteral("Properties"))->setData(int(kReportMenuProperties));
}

void frmReport::BuildMissingMenu() {
    missingMenu_ = std::make_unique<QMenu>();
    missingMenu_->setObjectName(QStringLiteral("MissingMenu"));
    QAction* missing = missingMenu_->addAction(QStringLiteral("File does not exist"));
    missing->setData(int(kReportMenuMissing));
    missing->setEnabled(false);
}

bool frmReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (const QTreeView* view : {tvNewFiles, tvDeletedFiles, lvModifiedFiles}) {
            if (watched != view->viewport()) continue;
            if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) break;
            ShowMenuForSelection(*view);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<std::string> frmReport::SelectedStoredPath(const QTreeView& view) const {
    // The selection, not the row under the pointer; no selection, no menu.
    const QItemSelectionModel* selection = view.selectionModel();
    if (view.model()->rowCount() == 0 || !selection) return std::nullopt;
    const QModelIndexList selected = selection->selectedIndexes();
    if (selected.isEmpty()) return std::nullopt;
    if (&view == lvModifiedFiles) return modifiedModel_->StoredPath(selected.first().row());
    return static_cast<const FolderTreeModel*>(view.model())->StoredPath(selected.first());
}

void frmReport::ShowMenuForSelection(const QTreeView& view) {
    const std::optional<std::string> stored = SelectedStoredPath(view);
    if (!stored) return;
    // Found only when it is still there as what it was: a folder for a folder, a file for a file.
    if (const auto real = RealPath(*stored, services_.drives.Drives()))
        ShowFileMenu(*fileMenu_, *real);
    else
        ShowFileMenu(*missingMenu_, {});
}

void frmReport::ShowFileMenu(QMenu& menu, const std::filesystem::path& path) {
    const QPointer<frmReport> alive(this);
    const QAction* chosen = menuTracker_(menu, QCursor::pos());
    // The menu runs its own event loop, in which the report may have been closed.
    if (!alive || !chosen || path.empty()) return;
    switch (chosen->data().toInt()) {
        case kReportMenuOpen:
            // No program for the file, or no launcher at all: say so rather than do nothing.
            if (const Status opened = services_.shell.Open(QFile::decodeName(path.c_str())); !opened)
                services_.messages.Show(QString::fromStdString(opened.message()), MessageIcon::Error);
            break;
        case kReportMenuProperties:
            services_.shell.ShowProperties(path);
            break;
        default:
            break;
    }
}

}  // namespace quorin
