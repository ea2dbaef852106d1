#pragma once
// lvMovedFiles: one row per moved file, "From" and "To", each the real path where the comparison
// knew it and the stored one else. Rows are compact, as for the modified list: a move of a big
// folder makes a move of every file in it.
#include <QAbstractTableModel>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "report/TextArena.h"
#include "store/ResultDatabase.h"

namespace quorin {

class ReportImages;

class MovedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MovedListModel(const ReportImages& images, QObject* parent = nullptr);

    // Rows are stored at once and shown with the others added since the last Publish.
    void Append(const ResultMove& move);
    // One insertion for every row appended since the last one.
    void Publish();

    // Whether paths show in the stored form even where the real ones are known.
    void SetStoredNames(bool stored) { storedNames_ = stored; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Where the file went: its stored path, and its real path when known. Open and Properties act
    // on it.
    std::string NewPath(int row) const;
    std::optional<std::string> NewReal(int row) const;
    // The row as a move, its views into the model's own texts.
    ResultMove MoveAt(int row) const;
    // Shows only the moves no package explains, or every one again.
    void SetUnexplainedOnly(bool only);

private:
    struct Row {
        const char* texts;  // old path, old real path, new path, new real path: each ended by a zero
    };

    static ResultMove MoveOf(const char* texts);

    const ReportImages& images_;
    TextArena texts_;
    std::deque<Row> rows_;
    std::optional<std::vector<std::size_t>> visible_;  // the rows shown under the filter
    int shown_ = 0;
    bool storedNames_ = false;
};

}  // namespace quorin
