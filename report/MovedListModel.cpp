#include "report/MovedListModel.h"

#include <cstring>

#include "platform/qt/VisibleString.h"
#include "report/ReportImages.h"

namespace quorin {

MovedListModel::MovedListModel(const ReportImages& images, QObject* parent)
    : QAbstractTableModel(parent), images_(images) {}

void MovedListModel::Append(const ResultMove& move) {
    rows_.push_back({texts_.Store(move.oldPath, move.oldReal, move.newPath, move.newReal)});
}

void MovedListModel::Publish() {
    const int total = int(rows_.size());
    if (total == shown_) return;
    beginInsertRows({}, shown_, total - 1);
    shown_ = total;
    endInsertRows();
}

int MovedListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int MovedListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

ResultMove MovedListModel::MoveAt(int row) const {
    // Real paths are never empty when known, so an empty text stands for none.
    const char* oldPath = rows_[std::size_t(row)].texts;
    const char* oldReal = oldPath + std::strlen(oldPath) + 1;
    const char* newPath = oldReal + std::strlen(oldReal) + 1;
    const char* newReal = newPath + std::strlen(newPath) + 1;
    return {oldPath, oldReal, newPath, newReal};
}

std::string MovedListModel::NewPath(int row) const { return std::string(MoveAt(row).newPath); }

std::optional<std::string> MovedListModel::NewReal(int row) const {
    const ResultMove move = MoveAt(row);
    if (move.newReal.empty()) return std::nullopt;
    return std::string(move.newReal);
}

QVariant MovedListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const ResultMove move = MoveAt(index.row());
        const auto shown = [this](std::string_view stored, std::string_view real) {
            return VisibleString(storedNames_ || real.empty() ? stored : real);
        };
        return index.column() == 0 ? shown(move.oldPath, move.oldReal) : shown(move.newPath, move.newReal);
    }
    if (role == Qt::DecorationRole && index.column() == 0) return images_.Icon(kDocument);
    return {};
}

QVariant MovedListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return QStringLiteral("From");
    if (section == 1) return QStringLiteral("To");
    return {};
}

}  // namespace quorin
