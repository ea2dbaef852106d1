#pragma once
// lvModifiedFiles: one row per modification found by the comparison, "File" and
// "Modifications". Rows are compact (a million of them must fit a few hundred MiB): the folder of
// a row is shared with the row before it when they match, as rows arrive folder by folder, and a
// row keeps the field and its two values, never the sentence shown.
#include <QAbstractTableModel>

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compare/Change.h"
#include "report/TextArena.h"

namespace quorin {

class ReportImages;

class ModifiedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModifiedListModel(const ReportImages& images, QObject* parent = nullptr);

    // One modified file, a row for each of its changes. Cheap: the rows are stored at once and
    // shown with the others added since the last call to Publish, which runs by itself the next
    // time the window handles its events.
    void Append(std::span<const Change> changes);
    // One insertion for every row appended since the last one.
    void Publish();

    int rowCount(const QModelIndex& parent = {}) const override;
    // The files appended, each counted once however many rows it has.
    long long files() const { return files_; }
    // Shows only the rows of changes no package explains, or every row again; filesShown counts
    // the files of the rows shown.
    void SetUnexplainedOnly(bool only);
    long long filesShown() const { return visible_ ? filesShown_ : files_; }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Whether Path shows the stored form even where the real path is known.
    void SetStoredNames(bool stored) { storedNames_ = stored; }
    // The path the row shows: the real one, unless the stored form is asked for or the only one.
    QString Path(int row) const;
    // The row's full path as the comparison gave it, bytes unchanged.
    std::string StoredPath(int row) const;
    QString Modification(int row) const;
    // The sentence with a size's exact byte counts, which the shown one rounds to KiB and up.
    QString ModificationTip(int row) const;
    // The row's change as the comparison gave it, bytes unchanged; its path is `path`, which the
    // caller keeps while it uses the record.
    Change ChangeAt(int row, std::string& path) const;
    // The real path the comparison gave, or nothing.
    std::optional<std::string> RealPath(int row) const;

private:
    struct Row {
        const char* folder;  // ends in "\", or is ""
        const char* file;    // name; the field as one byte; old value; new value: each ended by a zero
        const char* real;    // null when not known
    };

    // The row's change without its path.
    Change Values(int row) const;
    static Change ValuesOf(const Row& r);
    const Row& At(int row) const;

    const ReportImages& images_;
    TextArena texts_;
    std::deque<Row> rows_;
    std::optional<std::vector<std::size_t>> visible_;  // the rows shown under the filter
    long long filesShown_ = 0;
    int shown_ = 0;
    bool publishQueued_ = false;
    bool storedNames_ = false;
    const char* lastFolder_ = nullptr;
    std::size_t lastFolderSize_ = 0;
    long long files_ = 0;
};

}  // namespace quorin
