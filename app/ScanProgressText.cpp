/*
 * Builds the scan progress line from the running counters: the file count, then a percentage and
 * the time left against the expected total, then the files and MiB hashed so far.
 */
#include "app/ScanProgressText.h"

#include "app/ScanMessage.h"
#include "app/frmMain.h"

namespace quorin {

namespace {

// No time left is shown before this many milliseconds of scanning.
constexpr std::int64_t kPaceKnownMs = 3000;

QString count(std::uint64_t n, const QLocale& locale) {
    QLocale grouped = locale;
    // Group separators are turned on even where the locale omits them, so 12345 shows as 12,345 in
    // an English locale.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(qulonglong(n));
}

}  // namespace

QString ScanProgressText(const ScanCounters& counters, std::optional<std::uint64_t> expected, std::int64_t elapsedMs,
                         const QLocale& locale) {
    const std::uint64_t files = counters.files;
    QString text = kScanningText + QLatin1Char(' ') + count(files, locale);
    // A drive that grew past its last SnapShot has no estimate left: the count alone is true.
    if (expected && *expected > files) {
        // Example: 12,345 of 200,000 gives 1,234,500 / 200,000 = 6 %, truncated. The check above
        // keeps *expected nonzero and percent below 100.
        const int percent = int(files * 100 / *expected);
        text += QStringLiteral(" of about %1 files (%2 %)").arg(count(*expected, locale)).arg(percent);
        if (elapsedMs >= kPaceKnownMs && files > 0) {
            // Time left scales the time so far by the files left per file done: 10,000 ms for
            // 1,000 of 5,000 files gives 10 s × 4,000 / 1,000 = 40 seconds.
            const double left = double(elapsedMs) * double(*expected - files) / double(files) / 1000.0;
            text += QStringLiteral(", about %1 left").arg(DurationText(std::int64_t(left + 0.5)));
        }
    } else {
        text += files == 1 ? QStringLiteral(" file") : QStringLiteral(" files");
    }
    if (counters.hashedFiles > 0 || counters.hashedBytes > 0)
        text += QStringLiteral(", %1 hashed (%2 MiB)")
                    .arg(count(counters.hashedFiles, locale) +
                         (counters.hashedFiles == 1 ? QStringLiteral(" file") : QStringLiteral(" files")))
                    .arg(locale.toString(double(counters.hashedBytes) / (1024.0 * 1024.0), 'f', 1));
    return text;
}

}  // namespace quorin
