#pragma once
// tvNewFiles and tvDeletedFiles: folders at the top level, each showing its full path, with their
// files below. Paths show as the files' real paths where the comparison wrote them, or in the
// stored form when the user asks for it (switch StoredNames) or the SnapShots don't know them. A folder starts with its
// first file only; its first expansion reads the others from the result database, once. A folder's second and third
// columns give the number and total size of its files there.
#include <QAbstractItemModel>
#include <QIcon>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/TextArena.h"
#include "store/ResultDatabase.h"

namespace quorin {

class FileImages;
class ReportImages;

class FolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        TagRole = Qt::UserRole + 1,  // "folder" until the first expansion, then "yes"; "" for a file
        ImageRole,                   // position in the image list
        SelectedImageRole,           // folders only
        ImageKeyRole,                // files only: the key of the picture shown
    };

    FolderTreeModel(ResultTable table, ReportImages& images, FileImages& fileImages, QObject* parent = nullptr);

    ResultTable table() const { return table_; }
    // Where expansion reads a folder's files; none once the report has let the database go.
    void SetReader(ResultReader* reader) { reader_ = reader; }

    // Whether paths show in the stored form; set before loading.
    void SetStoredNames(bool stored) { storedNames_ = stored; }
    bool storedNames() const { return storedNames_; }
    // Loading: folders are gathered aside and shown all at once by EndLoad, with one reset.
    void AddLoaded(const ResultFolder& folder, const std::optional<ResultFile>& firstFile);
    void EndLoad();
    // Files and bytes of every folder shown.
    long long totalFiles() const { return totalFiles_; }
    long long totalBytes() const { return totalBytes_; }
    // Folders shown for themselves: new or deleted, holding no file.
    long long emptyFolders() const { return emptyFolders_; }

    // A node's full path as stored: a folder's text, or a file's folder text followed by its
    // name; "" for no node.
    std::string StoredPath(const QModelIndex& index) const;
    // The real path of a node on this machine as the comparison wrote it (a folder's is its first
    // file's folder), or nothing for rows of SnapShots that don't record one.
    std::optional<std::string> RealPath(const QModelIndex& index) const;

    // The tree's expand and collapse events.
    void Expand(const QModelIndex& index);
    void Collapse(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // "Folder", "Files", "Size".
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct File {
        const char* name;
        const char* real = nullptr;  // read with the folder's files: twins (equal but for case) keep their own
        mutable int image = 0;       // resolved when first drawn
        const char* why = nullptr;   // what the package manager says of it, in its tip; null for nothing
    };
    struct Folder {
        const char* path;
        const char* real = nullptr;  // its first file's real folder, when known
        // The real folder its rows were grouped by (ResultFolder::realFolder), when they were.
        std::optional<std::string_view> groupedBy;
        long long fileCount = 0;
        long long bytes = 0;
        std::vector<File> files;  // the first only, until the first expansion
        bool expandedOnce = false;
        bool open = false;
    };

    int folderRow(const QModelIndex& index) const;  // -1 for a file's index
    // What a folder's or a file's row shows.
    QString shownFolder(const Folder& folder) const;
    QString shownFile(const File& file) const;
    int imageOf(const File& file) const;
    QVariant totalsData(const QModelIndex& index, int role) const;

    ResultTable table_;
    ReportImages& images_;
    FileImages& fileImages_;
    ResultReader* reader_ = nullptr;
    TextArena texts_;
    std::deque<Folder> folders_;
    std::deque<Folder> loading_;
    long long totalFiles_ = 0;
    long long totalBytes_ = 0;
    long long emptyFolders_ = 0;
    bool storedNames_ = false;
};

}  // namespace quorin
