/*
 * Formats the report's counts and sizes with digit grouping always on, whatever the locale's own
 * options say, and builds the one-line summary from them.
 */
#include "report/ReportNumbers.h"

namespace quorin {

QString CountText(long long count, const QLocale& locale) {
    QLocale grouped = locale;
    // Clearing only OmitGroupSeparator keeps the locale's other options: 1931 shows as 1,931 in an
    // English locale.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(qlonglong(count));
}

QString SizeText(long long bytes, const QLocale& locale) {
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    // Below 1024 the exact byte count is shown, as in "512 B".
    if (bytes < 1024) return CountText(bytes, locale) + QStringLiteral(" B");
    double value = double(bytes);
    // Any value of 1024 bytes or more passes the loop test at least once, so unit never stays -1;
    // e.g. 1,572,864 bytes gives 1536 KiB, then 1.5 MiB. The loop stops at EiB however large the
    // value.
    int unit = -1;
    // 1023.96 KiB would print as "1024.0 KiB": such a value is shown in the next unit.
    while (unit + 1 < int(std::size(units)) && value >= 1023.95) {
        value /= 1024.0;
        ++unit;
    }
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString FilesText(long long count, const QLocale& locale) {
    return CountText(count, locale) + (count == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}

QString SummaryText(const ReportTotals& totals, const QLocale& locale) {
    QString text = QStringLiteral("%1 new (%2), %3 deleted (%4), %5 modified, %6 moved")
                       .arg(CountText(totals.added, locale), SizeText(totals.addedBytes, locale),
                            CountText(totals.deleted, locale), SizeText(totals.deletedBytes, locale),
                            CountText(totals.modified, locale), CountText(totals.moved, locale));
    // This clause appears only when either folder count is above zero; its singular or plural
    // wording follows the added count alone.
    if (totals.addedFolders + totals.deletedFolders > 0)
        text += QStringLiteral(", %1 %2 new, %3 deleted")
                    .arg(CountText(totals.addedFolders, locale),
                         totals.addedFolders == 1 ? QStringLiteral("empty folder") : QStringLiteral("empty folders"),
                         CountText(totals.deletedFolders, locale));
    return text;
}

}  // namespace quorin
