#include "app/ScanMessage.h"

#include <QStringList>

#include "report/ReportNumbers.h"

namespace quorin {

namespace {

QString Counted(std::int64_t count, const char* one, const char* many, const QLocale& locale) {
    return CountText(count, locale) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

QString DriveList(const std::vector<std::string>& paths) {
    QStringList names;
    for (const std::string& path : paths) names << QString::fromStdString(path);
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace

QString DurationText(std::int64_t seconds) {
    const QLocale c = QLocale::c();
    if (seconds < 1) return QStringLiteral("less than a second");
    if (seconds < 60) return Counted(seconds, "second", "seconds", c);
    // The smaller unit is left out where the larger one says enough.
    const auto pair = [&c](std::int64_t big, const char* one, const char* many, std::int64_t small,
                           const char* smallOne, const char* smallMany) {
        QString text = Counted(big, one, many, c);
        if (small > 0) text += QLatin1Char(' ') + Counted(small, smallOne, smallMany, c);
        return text;
    };
    if (seconds < 3600) return pair(seconds / 60, "minute", "minutes", seconds % 60, "second", "seconds");
    return pair(seconds / 3600, "hour", "hours", seconds % 3600 / 60, "minute", "minutes");
}

// A drive that was not ready is named in the closing message: the status line that reported it
// is cleared by the idle state, and with no drive scanned "Scan completed" alone would claim a
// SnapShot that does not exist.
ScanMessage CompletedMessage(const ScanOutcome& outcome, std::int64_t seconds, const MissingMounts& missing,
                             const QLocale& locale) {
    const auto unmounted = [&missing](const std::string& path) {
        const auto found = missing.find(path);
        return found == missing.end() ? QString() : found->second + QStringLiteral(" is not mounted.");
    };
    if (!outcome.notReady.empty() && outcome.scanned.empty()) {
        const bool one = outcome.notReady.size() == 1;
        QString places;
        for (const std::string& path : outcome.notReady)
            if (const QString place = unmounted(path); !place.isEmpty()) places += QLatin1Char('\n') + place;
        return {QStringLiteral("No SnapShot was made: ") +
                    (one ? QStringLiteral("drive ") : QStringLiteral("drives ")) + DriveList(outcome.notReady) +
                    (one ? QStringLiteral(" is not ready!") : QStringLiteral(" are not ready!")) + places,
                MessageIcon::Warning};
    }
    QString text = QStringLiteral("Scan completed in ") + DurationText(seconds);
    for (const ScannedDrive& drive : outcome.scanned) {
        text += QStringLiteral("\nDrive ") + QString::fromStdString(drive.drive) + QLatin1Char(' ') +
                Counted(std::int64_t(drive.counts.files), "file", "files", locale) + QStringLiteral(", ") +
                Counted(std::int64_t(drive.counts.folders), "folder", "folders", locale);
        // Folders the SnapShot lacks are the user's to know: their changes will not be traced.
        if (drive.counts.unread > 0)
            text += QStringLiteral("; ") + Counted(std::int64_t(drive.counts.unread), "folder", "folders", locale) +
                    QStringLiteral(" could not be read");
    }
    for (const std::string& path : outcome.notReady) {
        text += QStringLiteral("\nDrive ") + QString::fromStdString(path) + QStringLiteral(" is not ready!");
        if (const QString place = unmounted(path); !place.isEmpty()) text += QLatin1Char(' ') + place;
    }
    return {text, MessageIcon::Information};
}

}  // namespace quorin
