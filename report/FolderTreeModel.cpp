/*
 * Holds a new- or deleted-files report as folder rows with their files below, and answers the tree
 * view's queries from that copy. Loading calls AddLoaded for each folder, then EndLoad, which
 * swaps the gathered folders in with one reset and sums the totals. A folder's first Expand reads
 * its remaining files from the reader; later ones only toggle it open. Rows point into a
 * TextArena, and file icons are resolved lazily through FileImages.
 */
#include "report/FolderTreeModel.h"

#include "platform/qt/VisibleString.h"
#include "report/FileImages.h"
#include "report/ReportImages.h"
#include "report/ReportNumbers.h"

namespace quorin {

namespace {

// A file's index carries its folder's row + 1; a folder's carries 0.
constexpr quintptr kTopLevel = 0;
constexpr int kColumns = 3;  // name, file count, size

}  // namespace

FolderTreeModel::FolderTreeModel(ResultTable table, ReportImages& images, FileImages& fileImages, QObject* parent)
    : QAbstractItemModel(parent), table_(table), images_(images), fileImages_(fileImages) {}

// Copies one folder's totals and texts into the loading list. The folder's real directory is cut
// from the first file's real path at its last slash, keeping a lone root slash: "/usr/bin/ls"
// gives "/usr/bin", "/ls" gives "/". A first entry that is itself a folder sets only that
// directory and adds no file row.
void FolderTreeModel::AddLoaded(const ResultFolder& folder, const std::optional<ResultFile>& firstFile) {
    Folder& added = loading_.emplace_back();
    added.path = texts_.Store(folder.put);
    added.fileCount = folder.files;
    added.bytes = folder.bytes;
    if (folder.realFolder) added.groupedBy = texts_.Store(*folder.realFolder);
    if (!firstFile) return;
    const std::string& real = firstFile->real;
    const auto slash = real.rfind('/');
    if (slash != std::string::npos) added.real = texts_.Store(std::string_view(real).substr(0, slash == 0 ? 1 : slash));
    if (firstFile->IsFolder()) return;
    File& first = added.files.emplace_back(File{texts_.Store(firstFile->name)});
    // The file's own real path is kept only when it has a slash, the same test the folder's
    // directory used above.
    if (slash != std::string::npos) first.real = texts_.Store(real);
    if (!firstFile->why.empty()) first.why = texts_.Store(firstFile->why);
}

QString FolderTreeModel::shownFolder(const Folder& folder) const {
    // The real folder wins only when it is known and the stored form is not asked for.
    return VisibleString(!storedNames_ && folder.real ? folder.real : folder.path);
}

QString FolderTreeModel::shownFile(const File& file) const {
    if (storedNames_ || !file.real) return VisibleString(file.name);
    const std::string_view real(file.real);
    // With no slash, rfind's npos + 1 wraps to 0 and the whole real text shows.
    return VisibleString(real.substr(real.rfind('/') + 1));
}

void FolderTreeModel::EndLoad() {
    beginResetModel();
    // The swap leaves the old folders in loading_, which the clear then empties for the next load.
    folders_.swap(loading_);
    loading_.clear();
    // Totals are recounted from scratch each load; a folder whose file count is 0 counts as empty.
    totalFiles_ = totalBytes_ = emptyFolders_ = 0;
    for (const Folder& folder : folders_) {
        if (folder.fileCount == 0) ++emptyFolders_;
        totalFiles_ += folder.fileCount;
        totalBytes_ += folder.bytes;
    }
    endResetModel();
}

int FolderTreeModel::folderRow(const QModelIndex& index) const {
    // A folder's index carries internal id 0; an invalid index, a file's index or a row past the
    // end gives -1.
    if (!index.isValid() || index.internalId() != kTopLevel || index.row() >= int(folders_.size())) return -1;
    return index.row();
}

void FolderTreeModel::Expand(const QModelIndex& index) {
    const int row = folderRow(index);
    if (row < 0) return;
    Folder* folder = &folders_[size_t(row)];
    if (!folder->expandedOnce) {
        // A failed read leaves the folder as it was; the next expansion asks again.
        if (!reader_) return;
        auto files = reader_->Files(table_, folder->path, folder->groupedBy);
        if (!files) return;
        // A leading folder entry in the read list is dropped so the list lines up with the file
        // rows.
        if (!files->empty() && files->front().IsFolder()) files->erase(files->begin());
        const auto realOf = [this](const ResultFile& file) {
            return file.real.empty() ? nullptr : texts_.Store(file.real);
        };
        const auto whyOf = [this](const ResultFile& file) {
            return file.why.empty() ? nullptr : texts_.Store(file.why);
        };
        // The rows already held (the first file from loading) keep their place and take their real
        // path from the matching read entry; only the rest are inserted, as rows held to size - 1
        // under the folder's index.
        const size_t held = folder->files.size();
        for (size_t i = 0; i < held && i < files->size(); ++i) folder->files[i].real = realOf((*files)[i]);
        if (files->size() > held) {
            beginInsertRows(index, int(held), int(files->size()) - 1);
            for (size_t i = held; i < files->size(); ++i)
                folder->files.push_back({texts_.Store((*files)[i].name), realOf((*files)[i]), 0, whyOf((*files)[i])});
            endInsertRows();
        }
        // Set only after a successful read, so a folder's files are read at most once.
        folder->expandedOnce = true;
    }
    folder->open = true;
    // Signals the change so the view redraws the open or closed folder image.
    Q_EMIT dataChanged(index, index);
}

void FolderTreeModel::Collapse(const QModelIndex& index) {
    const int row = folderRow(index);
    // File indexes and folders never expanded are ignored.
    if (row < 0 || !folders_[size_t(row)].expandedOnce) return;
    Folder* folder = &folders_[size_t(row)];
    folder->open = false;
    Q_EMIT dataChanged(index, index);
}

std::string FolderTreeModel::StoredPath(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    // A folder answers with its stored text alone; a file's folder is found at its id minus 1.
    if (const int row = folderRow(index); row >= 0) return folders_[size_t(row)].path;
    const Folder& folder = folders_[size_t(index.internalId() - 1)];
    return std::string(folder.path) + folder.files[size_t(index.row())].name;
}

std::optional<std::string> FolderTreeModel::RealPath(const QModelIndex& index) const {
    // Without a reader nothing is returned, even where a real path is held.
    if (!reader_ || !checkIndex(index, CheckIndexOption::IndexIsValid)) return std::nullopt;
    const int row = folderRow(index);
    const Folder& folder = folders_[size_t(row >= 0 ? row : int(index.internalId() - 1))];
    if (folder.files.empty()) return std::nullopt;
    const File& file = folder.files[row >= 0 ? 0 : size_t(index.row())];
    std::string path;
    if (file.real) {
        path = file.real;
    } else {
        auto real = reader_->RealPath(table_, folder.path, file.name);
        // A failed read, an absent path and an empty one all give nothing.
        if (!real || !*real || (*real)->empty()) return std::nullopt;
        path = std::move(**real);
    }
    if (row >= 0) {
        const auto slash = path.rfind('/');
        if (slash == std::string::npos) return std::nullopt;
        // A folder keeps only the directory part of its first file's path, the root kept as "/".
        path.resize(slash == 0 ? 1 : slash);
    }
    return path;
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= kColumns) return {};
    // Top-level rows are folders, tagged with id 0.
    if (!parent.isValid()) return row < int(folders_.size()) ? createIndex(row, column, kTopLevel) : QModelIndex();
    const int folder = folderRow(parent);
    // Only a folder's column 0 has children, one per file held.
    if (folder < 0 || parent.column() != 0 || row >= int(folders_[size_t(folder)].files.size())) return {};
    // A file's id is its folder's row + 1: the files of row 4 carry 5.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kTopLevel) return {};
    // A file's parent is column 0 of the folder at row id minus 1.
    return createIndex(int(child.internalId() - 1), 0, kTopLevel);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(folders_.size());
    if (parent.column() != 0) return 0;
    const int folder = folderRow(parent);
    return folder < 0 ? 0 : int(folders_[size_t(folder)].files.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return kColumns; }

QVariant FolderTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole && section > 0) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (section) {
        case 0:
            return QStringLiteral("Folder");
        case 1:
            return QStringLiteral("Files");
        case 2:
            return QStringLiteral("Size");
        default:
            return {};
    }
}

int FolderTreeModel::imageOf(const File& file) const {
    // 0 stands for not yet resolved, so the lookup runs when the row is first drawn; image is
    // mutable so this const path can store it.
    if (!file.image) file.image = fileImages_.ImageFor(file.name);
    return file.image;
}

QVariant FolderTreeModel::totalsData(const QModelIndex& index, int role) const {
    // Only folders show counts and sizes; files leave those columns empty.
    const int row = folderRow(index);
    if (row < 0) return {};
    const Folder& folder = folders_[size_t(row)];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    return index.column() == 1 ? FilesText(folder.fileCount) : SizeText(folder.bytes);
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    if (index.column() > 0) return totalsData(index, role);
    if (const int row = folderRow(index); row >= 0) {
        const Folder* folder = &folders_[size_t(row)];
        // A folder shows open only while expanded; one that never loaded its files stays closed.
        const bool open = folder->expandedOnce && folder->open;
        switch (role) {
            case Qt::DisplayRole:
                return shownFolder(*folder);
            case Qt::ToolTipRole:
                if (const auto real = RealPath(index)) return VisibleString(*real);
                return VisibleString(folder->path);
            case Qt::DecorationRole:
                return images_.FolderIcon(open);
            case TagRole:
                return folder->expandedOnce ? QStringLiteral("yes") : QStringLiteral("folder");
            case ImageRole:
                return open ? kOpenFolder : kClosedFolder;
            case SelectedImageRole:
                return open ? kOpenFolderSelected : kClosedFolderSelected;
            default:
                return {};
        }
    }
    const File& file = folders_[size_t(index.internalId() - 1)].files[size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return shownFile(file);
        case Qt::ToolTipRole: {
            // A stored why text goes on a second line of the tip.
            const QString why = file.why ? "\n" + VisibleString(file.why) : QString();
            if (const auto real = RealPath(index)) return VisibleString(*real) + why;
            return VisibleString(StoredPath(index)) + why;
        }
        case Qt::DecorationRole:
            return images_.Icon(imageOf(file));
        case TagRole:
            return QString();
        case ImageRole:
            return imageOf(file);
        case ImageKeyRole:
            return QString::fromStdString(images_.KeyOf(imageOf(file)));
        default:
            return {};
    }
}

}  // namespace quorin
