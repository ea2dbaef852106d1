#pragma once
// Counts and sizes as the report shows them: digits grouped as the user's locale groups them, and
// sizes in binary units with one decimal ("48.2 MiB").
#include <QLocale>
#include <QString>

namespace quorin {

QString CountText(long long count, const QLocale& locale = QLocale());
QString SizeText(long long bytes, const QLocale& locale = QLocale());
// "12 files", "1 file".
QString FilesText(long long count, const QLocale& locale = QLocale());

struct ReportTotals {
    long long added = 0, addedBytes = 0;
    long long deleted = 0, deletedBytes = 0;
    long long modified = 0;
    long long moved = 0;
    long long addedFolders = 0, deletedFolders = 0;  // empty ones
    bool empty() const {
        return added == 0 && deleted == 0 && modified == 0 && moved == 0 && addedFolders == 0 && deletedFolders == 0;
    }
};

// "1,931 new (48.2 MiB), 118 deleted (3.1 MiB), 26 modified, 4 moved", then ", 2 empty folders
// new, 1 deleted" where there are any.
QString SummaryText(const ReportTotals& totals, const QLocale& locale = QLocale());

}  // namespace quorin
