#include "report/ModifiedListModel.h"

#include <QTimer>

#include <cstring>
#include <iterator>

#include "platform/qt/VisibleString.h"
#include "report/ReportImages.h"

namespace quorin {

namespace {

// The comparison's two texts begin with these; any other text is kept whole.
constexpr std::string_view kPrefixes[] = {"Size changed from ", "File last modified changed from ", ""};
constexpr char kFirstKind = '0';

}  // namespace

ModifiedListModel::ModifiedListModel(const ReportImages& images, QObject* parent)
    : QAbstractTableModel(parent), images_(images) {}

void ModifiedListModel::Append(std::string_view path, std::string_view modification, std::string_view real) {
    const auto slash = path.rfind('\\');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    const std::string_view name = path.substr(folder.size());
    if (!lastFolder_ || folder != std::string_view(lastFolder_, lastFolderSize_)) {
        lastFolder_ = texts_.Store(folder);
        lastFolderSize_ = folder.size();
    }
    char kind = kFirstKind;
    for (const auto prefix : kPrefixes) {
        if (modification.starts_with(prefix)) break;
        ++kind;
    }
    const std::string_view own = modification.substr(kPrefixes[kind - kFirstKind].size());
    rows_.push_back({lastFolder_, texts_.Store(name, std::string_view(&kind, 1), own),
                     real.empty() ? nullptr : texts_.Store(real)});
    // The window serves its events only now and then while a comparison runs; every row added
    // until then joins one insertion.
    if (!publishQueued_) {
        publishQueued_ = true;
        QTimer::singleShot(0, this, &ModifiedListModel::Publish);
    }
}

void ModifiedListModel::Publish() {
    publishQueued_ = false;
    const int total = int(rows_.size());
    if (total == shown_) return;
    beginInsertRows({}, shown_, total - 1);
    shown_ = total;
    endInsertRows();
}

int ModifiedListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int ModifiedListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QString ModifiedListModel::Path(int row) const {
    const Row& r = rows_[size_t(row)];
    return VisibleString(std::string(r.folder) + r.file);
}

std::string ModifiedListModel::StoredPath(int row) const {
    const Row& r = rows_[size_t(row)];
    return std::string(r.folder) + r.file;
}

QString ModifiedListModel::Modification(int row) const { return VisibleString(StoredModification(row)); }

std::string ModifiedListModel::StoredModification(int row) const {
    const Row& r = rows_[size_t(row)];
    const char* kind = r.file + std::strlen(r.file) + 1;
    return std::string(kPrefixes[*kind - kFirstKind]) + (kind + 2);
}

std::optional<std::string> ModifiedListModel::RealPath(int row) const {
    const Row& r = rows_[size_t(row)];
    if (!r.real) return std::nullopt;
    return std::string(r.real);
}

QVariant ModifiedListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    if (role == Qt::ToolTipRole && index.column() == 0 && rows_[size_t(index.row())].real)
        return VisibleString(rows_[size_t(index.row())].real);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == 0 ? Path(index.row()) : Modification(index.row());
    if (role == Qt::DecorationRole && index.column() == 0) return images_.Icon(kDocument);
    return {};
}

QVariant ModifiedListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return QStringLiteral("File");
    if (section == 1) return QStringLiteral("Modifications");
    return {};
}

}  // namespace quorin
