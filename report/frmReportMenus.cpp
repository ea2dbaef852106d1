// The popup menus of the Trace Report: Open, Properties and Copy path of the selected file or
// folder, or "File does not exist" and Copy path when it is gone; and what the keyboard does in
// the views.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeView>

#include "platform/qt/Messages.h"
#include "platform/qt/Shell.h"
#include "report/FolderTreeModel.h"
#include "report/ModifiedListModel.h"
#include "report/MovedListModel.h"
#include "report/RealPath.h"
#include "report/frmReport.h"

namespace quorin {

void frmReport::BuildFileMenu() {
    fileMenu_ = std::make_unique<QMenu>();
    fileMenu_->setObjectName(QStringLiteral("FileMenu"));
    fileMenu_->addAction(QStringLiteral("Open"))->setData(int(kReportMenuOpen));
    fileMenu_->addSeparator();
    fileMenu_->addAction(QStringLiteral("Properties"))->setData(int(kReportMenuProperties));
    fileMenu_->addSeparator();
    AddPathAndSaveItems(*fileMenu_);
}

void frmReport::BuildMissingMenu() {
    missingMenu_ = std::make_unique<QMenu>();
    missingMenu_->setObjectName(QStringLiteral("MissingMenu"));
    QAction* missing = missingMenu_->addAction(QStringLiteral("File does not exist"));
    missing->setData(int(kReportMenuMissing));
    missing->setEnabled(false);
    missingMenu_->addSeparator();
    // A deleted file's path is still worth having: its stored form, or where it was.
    AddPathAndSaveItems(*missingMenu_);
}

// A folder passed over may itself be unreadable or gone; the folder that holds it is where the
// user can look.
void frmReport::BuildNotComparedMenu() {
    notComparedMenu_ = std::make_unique<QMenu>();
    notComparedMenu_->setObjectName(QStringLiteral("NotComparedMenu"));
    notComparedMenu_->addAction(QStringLiteral("Open containing folder"))->setData(int(kReportMenuOpenFolder));
    notComparedMenu_->addSeparator();
    AddPathAndSaveItems(*notComparedMenu_);
}

void frmReport::AddPathAndSaveItems(QMenu& menu) {
    menu.addAction(QStringLiteral("Copy path"))->setData(int(kReportMenuCopyPath));
    menu.addAction(QStringLiteral("Save report as..."))->setData(int(kReportMenuSave));
}

bool frmReport::eventFilter(QObject* watched, QEvent* event) {
    for (QTreeView* view : {tvNewFiles, tvDeletedFiles, lvModifiedFiles, lvMovedFiles, lvNotCompared})
        if (watched == view && HandleViewKey(*view, event)) return true;
    if (event->type() == QEvent::Resize && watched == lvModifiedFiles->viewport()) FitModifications();
    if (event->type() == QEvent::MouseButtonRelease) {
        for (const QTreeView* view : {tvNewFiles, tvDeletedFiles, lvModifiedFiles, lvMovedFiles, lvNotCompared}) {
            if (watched != view->viewport()) continue;
            if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) break;
            ShowMenuForSelection(*view);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The Menu key reaches a view as a context-menu event from the keyboard (the platform makes it);
// Shift+F10 comes as a key. A context menu from the mouse is left alone: the release shows it.
bool frmReport::HandleViewKey(QTreeView& view, QEvent* event) {
    const auto atSelection = [&view]() -> QPoint {
        const QModelIndex current = view.currentIndex();
        const QRect row = view.visualRect(current);
        return view.viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint(0, 0));
    };
    if (event->type() == QEvent::ContextMenu) {
        if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard) return false;
        ShowMenuForSelection(view, atSelection());
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
        ShowMenuForSelection(view, atSelection());
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
        OpenSelectedFile(view, view.currentIndex());
        return true;
    }
    if (key->matches(QKeySequence::Copy)) {
        CopySelectedPath(view);
        return true;
    }
    return false;
}

bool frmReport::IsFileIndex(const QTreeView& view, const QModelIndex& index) const {
    if (&view == lvNotCompared) return false;
    if (&view == lvModifiedFiles || &view == lvMovedFiles) return index.isValid();
    return index.isValid() && index.parent().isValid();
}

std::optional<frmReport::EntryPaths> frmReport::PathsAt(const QTreeView& view, const QModelIndex& index) const {
    if (!index.isValid()) return std::nullopt;
    if (&view == lvModifiedFiles)
        return EntryPaths{modifiedModel_->StoredPath(index.row()), modifiedModel_->RealPath(index.row())};
    // A moved file is where it went.
    if (&view == lvMovedFiles) return EntryPaths{movedModel_->NewPath(index.row()), movedModel_->NewReal(index.row())};
    if (&view == lvNotCompared) {
        if (std::size_t(index.row()) >= notCompared_.size()) return std::nullopt;
        return EntryPaths{notCompared_[std::size_t(index.row())].first, std::nullopt};
    }
    const auto* model = static_cast<const FolderTreeModel*>(view.model());
    return EntryPaths{model->StoredPath(index), model->RealPath(index)};
}

frmReport::FoundEntry frmReport::Find(const EntryPaths& paths) const {
    // A known real name is the one entry meant: guessing by case could pick its twin.
    if (paths.real) {
        const bool wantFolder = !paths.stored.empty() && paths.stored.back() == '\\';
        const std::filesystem::path real(*paths.real);
        return {ExistsAs(real, wantFolder) ? std::optional(real) : std::nullopt, QFile::decodeName(real.c_str())};
    }
    std::optional<std::filesystem::path> found = RealPath(paths.stored, services_.drives.Drives());
    QString copyText = found ? QFile::decodeName(found->c_str()) : QString::fromUtf8(paths.stored);
    return {std::move(found), std::move(copyText)};
}

void frmReport::OpenSelectedFile(const QTreeView& view, const QModelIndex& index) {
    if (!IsFileIndex(view, index)) return;
    const std::optional<EntryPaths> paths = PathsAt(view, index);
    if (!paths) return;
    const FoundEntry found = Find(*paths);
    if (found.existing)
        OpenPath(*found.existing);
    else
        ShowFileMenu(*missingMenu_, {}, view.viewport()->mapToGlobal(view.visualRect(index).bottomLeft()),
                     found.copyText);
}

void frmReport::OpenPath(const std::filesystem::path& path) {
    // No program for the file, or no launcher at all: say so rather than do nothing.
    if (const Status opened = services_.shell.OpenPath(path); !opened)
        services_.messages.Show(QString::fromStdString(opened.message()), MessageIcon::Error);
}

std::optional<std::filesystem::path> frmReport::ContainingFolder(std::string_view stored) const {
    std::string_view folder = stored;
    if (folder.ends_with('\\')) folder.remove_suffix(1);
    const std::size_t cut = folder.rfind('\\');
    if (cut == std::string_view::npos) return std::nullopt;
    return RealPath(folder.substr(0, cut + 1), services_.drives.Drives());
}

void frmReport::CopySelectedPath(const QTreeView& view) {
    if (const std::optional<EntryPaths> paths = SelectedPaths(view))
        QGuiApplication::clipboard()->setText(Find(*paths).copyText);
}

std::optional<frmReport::EntryPaths> frmReport::SelectedPaths(const QTreeView& view) const {
    // The selection, not the row under the pointer; no selection, no menu.
    const QItemSelectionModel* selection = view.selectionModel();
    if (view.model()->rowCount() == 0 || !selection) return std::nullopt;
    const QModelIndexList selected = selection->selectedIndexes();
    if (selected.isEmpty()) return std::nullopt;
    return PathsAt(view, selected.first());
}

void frmReport::ShowMenuForSelection(const QTreeView& view, std::optional<QPoint> at) {
    const std::optional<EntryPaths> paths = SelectedPaths(view);
    if (!paths) return;
    const QPoint where = at.value_or(QCursor::pos());
    // Found only when it is still there as what it was: a folder for a folder, a file for a file.
    const FoundEntry found = Find(*paths);
    if (&view == lvNotCompared) {
        const std::optional<std::filesystem::path> holder = ContainingFolder(paths->stored);
        notComparedMenu_->actions().front()->setEnabled(holder.has_value());
        ShowFileMenu(*notComparedMenu_, holder.value_or(std::filesystem::path()), where, found.copyText);
    } else if (found.existing)
        ShowFileMenu(*fileMenu_, *found.existing, where, found.copyText);
    else
        ShowFileMenu(*missingMenu_, {}, where, found.copyText);
}

void frmReport::ShowFileMenu(QMenu& menu, const std::filesystem::path& path) {
    ShowFileMenu(menu, path, QCursor::pos());
}

void frmReport::ShowFileMenu(QMenu& menu, const std::filesystem::path& path, const QPoint& at,
                             const QString& copyText) {
    const QPointer<frmReport> alive(this);
    const QAction* chosen = menuTracker_(menu, at);
    // The menu runs its own event loop, in which the report may have been closed.
    if (!alive || !chosen) return;
    if (chosen->data().toInt() == kReportMenuSave) {
        SaveReportAs();
        return;
    }
    if (chosen->data().toInt() == kReportMenuCopyPath) {
        const QString text = copyText.isEmpty() ? QFile::decodeName(path.c_str()) : copyText;
        if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
        return;
    }
    if (path.empty()) return;
    switch (chosen->data().toInt()) {
        case kReportMenuOpen:
        case kReportMenuOpenFolder:
            OpenPath(path);
            break;
        case kReportMenuProperties:
            services_.shell.ShowProperties(path);
            break;
        default:
            break;
    }
}

}  // namespace quorin
