#pragma once
// lvModifiedFiles: one row per modification found by the comparison, "File" and
// "Modifications". Rows are compact (a million of them must fit a few hundred MiB): the folder of
// a row is shared with the row before it when they match, as rows arrive folder by folder, and
// the fixed start of a modification text is kept as one byte.
#include <QAbstractTableModel>

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "report/TextArena.h"

namespace quorin {

class ReportImages;

class ModifiedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModifiedListModel(const ReportImages& images, QObject* parent = nullptr);

    // Cheap: the row is stored at once and shown with the others added since the last call to
    // Publish, which runs by itself the next time the window handles its events.
    // `real`: the file's real path on this machine, "" when the SnapShots don't know it.
    void Append(std::string_view path, std::string_view modification, std::string_view real = {});
    // One insertion for every row appended since the last one.
    void Publish();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString Path(int row) const;
    // The row's full path as the comparison gave it, bytes unchanged.
    std::string StoredPath(int row) const;
    QString Modification(int row) const;
    // The modification text as the comparison gave it, bytes unchanged.
    std::string StoredModification(int row) const;
    // The real path the comparison gave, or nothing.
    std::optional<std::string> RealPath(int row) const;

private:
    struct Row {
        const char* folder;  // ends in "\", or is ""
        const char* file;    // name; the kind of modification; its own part: each ended by a zero
        const char* real;    // null when not known
    };

    const ReportImages& images_;
    TextArena texts_;
    std::deque<Row> rows_;
    int shown_ = 0;
    bool publishQueued_ = false;
    const char* lastFolder_ = nullptr;
    std::size_t lastFolderSize_ = 0;
};

}  // namespace quorin
