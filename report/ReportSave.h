#pragma once
// "Save report as...": the whole comparison, not only what the trees have shown, in the formats
// and through the very writers of `quorin-cli compare`.
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "compare/CompareOutput.h"
#include "platform/Result.h"
#include "store/ResultDatabase.h"

namespace quorin {

// The save dialog's filters, CSV first.
QStringList ReportSaveFilters();
// The format of a chosen filter; none for a filter not offered.
std::optional<OutputFormat> FormatOfFilter(const QString& filter);
// The name "Save report as..." proposes: "Quorin C 01-03-2026 09-00-00 to 02-03-2026 18-30-05.csv",
// with each character a file name can't hold on some system replaced by "-".
QString ReportFileName(std::string_view drive, std::string_view older, std::string_view newer);

struct SaveTarget {
    QString file;
    OutputFormat format;
};
// What the dialog's answer means: the extension typed (.csv, .json, .txt, any case) decides the
// format; a name without one of those takes the filter's format, and its extension is added.
SaveTarget SaveTargetOf(const QString& path, const QString& filter);

// Writes the new files, the deleted files (both read from `result`), the modified rows that
// `addModified` hands to the writer, the moved files (from `result`), then the folders not compared
// that `addNotCompared` hands to it; the file appears whole or not at all.
Status SaveReport(const std::filesystem::path& file, OutputFormat format, ResultReader& result,
                  const CompareHeading& heading, const std::function<void(CompareOutput&)>& addModified,
                  const std::function<void(CompareOutput&)>& addNotCompared = {});

}  // namespace quorin
