/*
 * Keeps moved files as two-column rows of from and to paths. Append packs the seven texts of a
 * move into one arena block; Publish, called by the owner, announces the rows added since its last
 * call. MoveOf walks a block back into a ResultMove, and every getter goes through MoveAt, which
 * maps shown rows through the optional filter list.
 */
#include "report/MovedListModel.h"

#include <cstring>

#include "platform/qt/VisibleString.h"
#include "report/ReportImages.h"

namespace quorin {

MovedListModel::MovedListModel(const ReportImages& images, QObject* parent)
    : QAbstractTableModel(parent), images_(images) {}

void MovedListModel::Append(const ResultMove& move) {
    // Then the owner, what explains it, and whether it is explained ("" not asked, "0", "1").
    const std::string_view explained = !move.explained ? "" : *move.explained ? "1" : "0";
    rows_.push_back(
        {texts_.Store(move.oldPath, move.oldReal, move.newPath, move.newReal, move.package, move.why, explained)});
}

void MovedListModel::Publish() {
    const int total = int(rows_.size());
    if (total == shown_) return;
    beginInsertRows({}, shown_, total - 1);
    shown_ = total;
    endInsertRows();
}

int MovedListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Without a filter only published rows count.
    return visible_ ? int(visible_->size()) : shown_;
}

int MovedListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

ResultMove MovedListModel::MoveAt(int row) const {
    // Real paths are never empty when known, so an empty text stands for none.
    const char* oldPath = rows_[visible_ ? (*visible_)[std::size_t(row)] : std::size_t(row)].texts;
    return MoveOf(oldPath);
}

ResultMove MovedListModel::MoveOf(const char* oldPath) {
    // Each text starts after the previous one's zero, in Append's order.
    const char* oldReal = oldPath + std::strlen(oldPath) + 1;
    const char* newPath = oldReal + std::strlen(oldReal) + 1;
    const char* newReal = newPath + std::strlen(newPath) + 1;
    const char* package = newReal + std::strlen(newReal) + 1;
    const char* why = package + std::strlen(package) + 1;
    const char* explained = why + std::strlen(why) + 1;
    ResultMove move{oldPath, oldReal, newPath, newReal};
    move.package = package;
    move.why = why;
    // An empty text leaves explained unset; "1" gives true and "0" false.
    if (*explained) move.explained = *explained == '1';
    return move;
}

void MovedListModel::SetUnexplainedOnly(bool only) {
    beginResetModel();
    visible_.reset();
    if (only) {
        visible_.emplace();
        for (std::size_t i = 0; i < std::size_t(shown_); ++i)
            if (MoveOf(rows_[i].texts).explained != true) visible_->push_back(i);
    }
    endResetModel();
}

std::string MovedListModel::NewPath(int row) const { return std::string(MoveAt(row).newPath); }

std::optional<std::string> MovedListModel::NewReal(int row) const {
    const ResultMove move = MoveAt(row);
    // An empty real path means none.
    if (move.newReal.empty()) return std::nullopt;
    return std::string(move.newReal);
}

QVariant MovedListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const ResultMove move = MoveAt(index.row());
        const auto shown = [this](std::string_view stored, std::string_view real) {
            // The real path shows unless the stored form is asked for or none is known.
            return VisibleString(storedNames_ || real.empty() ? stored : real);
        };
        if (index.column() == 0) return shown(move.oldPath, move.oldReal);
        // What the package manager says of it, on a line of its own.
        if (role == Qt::ToolTipRole && !move.why.empty())
            return shown(move.newPath, move.newReal) + "\n" + VisibleString(std::string(move.why));
        return shown(move.newPath, move.newReal);
    }
    // Only the From column carries the document icon.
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
