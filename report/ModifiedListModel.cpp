/*
 * Keeps one compact row per change of a modified file and serves them as a two-column table.
 * Append packs each change's texts into the arena and queues Publish, which inserts every row
 * added since the last insertion at once. SetUnexplainedOnly resets the view onto an index list
 * over the published rows, and At maps each shown row through it; every getter decodes the packed
 * texts back into a Change with ValuesOf.
 */
#include "report/ModifiedListModel.h"

#include <QTimer>

#include <cstring>
#include <iterator>
#include <limits>

#include "compare/ChangeTexts.h"
#include "platform/qt/VisibleString.h"
#include "report/ReportImages.h"
#include "report/ReportNumbers.h"

namespace quorin {

namespace {

// A field of 2 with content only stores 3 | 0x40 = 0x43, read back as (0x43 & ~0x40) - 1 = 2.
constexpr char kContentOnly = 0x40;  // above every field's byte

}  // namespace

ModifiedListModel::ModifiedListModel(const ReportImages& images, QObject* parent)
    : QAbstractTableModel(parent), images_(images) {}

void ModifiedListModel::Append(std::span<const Change> changes) {
    if (changes.empty()) return;
    ++files_;
    const Change& file = changes.front();
    // The folder part runs through the last backslash: "C:\a\b.txt" gives "C:\a\" and name
    // "b.txt"; a path without one has an empty folder.
    const auto slash = file.path.rfind('\\');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : file.path.substr(0, slash + 1);
    const std::string_view name = file.path.substr(folder.size());
    // Equal folders in a row share one stored text, so later pointer comparisons find a file's
    // rows together.
    if (!lastFolder_ || folder != std::string_view(lastFolder_, lastFolderSize_)) {
        lastFolder_ = texts_.Store(folder);
        lastFolderSize_ = folder.size();
    }
    // One stored real path serves every row of the file.
    const char* real = file.real.empty() ? nullptr : texts_.Store(file.real);
    for (const Change& change : changes) {
        // Never 0, so that the byte reads as a text of its own; kContentOnly marks a change of
        // content alone.
        const char field =
            static_cast<char>((static_cast<int>(change.field) + 1) | (change.contentOnly ? kContentOnly : 0));
        // Then the owner, what explains it, and whether it is explained, as one byte never 0.
        const char explained = static_cast<char>(static_cast<int>(change.explained) + 1);
        // ValuesOf reads these texts back in this same order, each starting after the previous
        // one's terminating zero.
        rows_.push_back({lastFolder_,
                         texts_.Store(name, std::string_view(&field, 1), change.oldValue, change.newValue,
                                      change.package, change.why, std::string_view(&explained, 1)),
                         real});
    }
    // The window serves its events only now and then while a comparison runs; every row added
    // until then joins one insertion.
    if (!publishQueued_) {
        // The flag keeps a single timer pending however many files arrive before it fires.
        publishQueued_ = true;
        QTimer::singleShot(0, this, &ModifiedListModel::Publish);
    }
}

void ModifiedListModel::Publish() {
    publishQueued_ = false;
    const int total = int(rows_.size());
    // With nothing new, no empty insertion is announced.
    if (total == shown_) return;
    beginInsertRows({}, shown_, total - 1);
    shown_ = total;
    endInsertRows();
}

int ModifiedListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Without a filter only published rows count, not those still waiting for Publish.
    return visible_ ? int(visible_->size()) : shown_;
}

const ModifiedListModel::Row& ModifiedListModel::At(int row) const {
    // Maps a shown row to its stored row through the filter list when one is set.
    return rows_[visible_ ? (*visible_)[std::size_t(row)] : std::size_t(row)];
}

void ModifiedListModel::SetUnexplainedOnly(bool only) {
    beginResetModel();
    visible_.reset();
    filesShown_ = files_;
    if (only) {
        visible_.emplace();
        filesShown_ = 0;
        const Row* last = nullptr;
        for (std::size_t i = 0; i < std::size_t(shown_); ++i) {
            if (ValuesOf(rows_[i]).explained == Explained::Yes) continue;
            // A file's rows share its folder and its name's text.
            const Row& r = rows_[i];
            // strcmp stops at the name's zero, so it compares names only; with the shared folder
            // pointer this counts a file once per run of its rows.
            if (!last || last->folder != r.folder || std::strcmp(last->file, r.file) != 0) ++filesShown_;
            last = &r;
            visible_->push_back(i);
        }
    }
    endResetModel();
}

int ModifiedListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QString ModifiedListModel::Path(int row) const {
    const Row& r = At(row);
    if (!storedNames_ && r.real) return VisibleString(r.real);
    return VisibleString(std::string(r.folder) + r.file);
}

std::string ModifiedListModel::StoredPath(int row) const {
    const Row& r = At(row);
    return std::string(r.folder) + r.file;
}

QString ModifiedListModel::Modification(int row) const { return VisibleString(ChangeText(Values(row))); }

namespace {

// The exact count the shown sentence rounds, digits grouped as the user reads them.
QString ExactBytes(std::string_view value) {
    bool number = !value.empty();
    long long bytes = 0;
    for (const char c : value) {
        // Stops before a digit could overflow: the bound is checked before multiplying by 10 and
        // adding up to 9.
        if (c < '0' || c > '9' || bytes > (std::numeric_limits<long long>::max() - 9) / 10) number = false;
        if (!number) break;
        bytes = bytes * 10 + (c - '0');
    }
    // Empty or non-digit text, or too large a number, shows unchanged.
    if (!number) return VisibleString(std::string(value));
    // "1536" gives CountText(1536) followed by " bytes"; exactly 1 takes " byte".
    return CountText(bytes) + (bytes == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
}

}  // namespace

// What the package manager says of it, on a line of its own.
QString ModifiedListModel::ModificationTip(int row) const {
    const Change change = Values(row);
    const QString why = change.why.empty() ? QString() : "\n" + VisibleString(std::string(change.why));
    // Only size changes get the exact byte counts; others reuse the shown sentence.
    if (change.field != ChangeField::Size) return Modification(row) + why;
    return QStringLiteral("Size changed from %1 to %2").arg(ExactBytes(change.oldValue), ExactBytes(change.newValue)) +
           why;
}

Change ModifiedListModel::ChangeAt(int row, std::string& path) const {
    path = StoredPath(row);
    Change change = Values(row);
    change.path = path;
    return change;
}

Change ModifiedListModel::Values(int row) const { return ValuesOf(At(row)); }

Change ModifiedListModel::ValuesOf(const Row& r) {
    // The field byte follows the name's zero, and its own zero puts oldValue two bytes on.
    const char* field = r.file + std::strlen(r.file) + 1;
    const char* oldValue = field + 2;
    const char* newValue = oldValue + std::strlen(oldValue) + 1;
    const char* package = newValue + std::strlen(newValue) + 1;
    const char* why = package + std::strlen(package) + 1;
    const char* explained = why + std::strlen(why) + 1;
    return {.kind = ChangeKind::Modified,
            .real = r.real ? std::string_view(r.real) : std::string_view(),
            .field = static_cast<ChangeField>((*field & ~kContentOnly) - 1),
            .oldValue = oldValue,
            .newValue = newValue,
            .contentOnly = (*field & kContentOnly) != 0,
            .package = package,
            .explained = static_cast<Explained>(*explained - 1),
            .why = why};
}

std::optional<std::string> ModifiedListModel::RealPath(int row) const {
    const Row& r = At(row);
    if (!r.real) return std::nullopt;
    return std::string(r.real);
}

QVariant ModifiedListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    // Column 0's tip is the real path when known; otherwise it falls to the shown path below.
    if (role == Qt::ToolTipRole && index.column() == 0 && At(index.row()).real)
        return VisibleString(At(index.row()).real);
    if (role == Qt::ToolTipRole && index.column() == 1) return ModificationTip(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == 0 ? Path(index.row()) : Modification(index.row());
    // Every row shows the same document icon.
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
