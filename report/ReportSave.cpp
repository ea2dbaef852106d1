/*
 * Maps the save dialog's filters and typed extensions to output formats through one table,
 * proposes a file name, and writes the saved report. The table's first entry, CSV, is the default:
 * it gives the proposed name its extension and gives the format when a filter is not recognised.
 * SaveReport builds the whole text in memory, section by section in a fixed order, and writes it
 * to disk only if every section succeeds.
 */
#include "report/ReportSave.h"

#include <QFileInfo>

#include <sstream>

#include "compare/ResultExport.h"
#include "platform/AtomicFile.h"

namespace quorin {

namespace {

struct Choice {
    const char* filter;
    const char* extension;
    OutputFormat format;
};
constexpr Choice kChoices[] = {
    {"CSV (*.csv)", "csv", OutputFormat::Csv},
    {"JSON (*.json)", "json", OutputFormat::Json},
    {"Text (*.txt)", "txt", OutputFormat::Text},
};

}  // namespace

QStringList ReportSaveFilters() {
    QStringList filters;
    for (const Choice& choice : kChoices) filters << QLatin1String(choice.filter);
    return filters;
}

std::optional<OutputFormat> FormatOfFilter(const QString& filter) {
    for (const Choice& choice : kChoices)
        if (filter == QLatin1String(choice.filter)) return choice.format;
    return std::nullopt;
}

QString ReportFileName(std::string_view drive, std::string_view older, std::string_view newer) {
    const auto text = [](std::string_view part) { return QString::fromUtf8(part.data(), qsizetype(part.size())); };
    // Only the first character of the drive text is kept.
    QString name = QStringLiteral("Quorin %1 %2 to %3").arg(text(drive.substr(0, 1)), text(older), text(newer));
    // Control characters and characters that some file systems reject become "-", so a time such
    // as 09:00:00 turns into 09-00-00.
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('-');
    return name + QLatin1Char('.') + QLatin1String(kChoices[0].extension);
}

SaveTarget SaveTargetOf(const QString& path, const QString& filter) {
    const QString suffix = QFileInfo(path).suffix();
    // A recognised extension wins over the filter, compared without case, so "out.JSON" is saved
    // as JSON whatever filter was picked.
    for (const Choice& choice : kChoices)
        if (suffix.compare(QLatin1String(choice.extension), Qt::CaseInsensitive) == 0) return {path, choice.format};
    const OutputFormat format = FormatOfFilter(filter).value_or(kChoices[0].format);
    for (const Choice& choice : kChoices)
        if (choice.format == format) return {path + QLatin1Char('.') + QLatin1String(choice.extension), format};
    return {path, format};
}

Status SaveReport(const std::filesystem::path& file, OutputFormat format, ResultReader& result,
                  const CompareHeading& heading, const std::function<void(CompareOutput&)>& addModified,
                  const std::function<void(CompareOutput&)>& addNotCompared) {
    std::ostringstream text;
    const std::unique_ptr<CompareOutput> output = MakeCompareOutput(format, text);
    output->Begin(heading);
    long long written = 0, folders = 0;
    // A failing section returns at once, before anything reaches the file.
    if (Status added = WriteResultTable(result, ResultTable::New, *output, written, folders); !added) return added;
    if (Status deleted = WriteResultTable(result, ResultTable::Deleted, *output, written, folders); !deleted)
        return deleted;
    if (addModified) addModified(*output);
    if (Status moved = WriteResultMoves(result, *output, written); !moved) return moved;
    if (addNotCompared) addNotCompared(*output);
    output->End();
    return WriteFileAtomically(file, text.str());
}

}  // namespace quorin
