#pragma once
// "Save report as...": the whole comparison, not only what the trees have shown, in the formats
// and through the very writers of `quorin-cli compare`.
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>

#include "compare/CompareOutput.h"
#include "platform/Result.h"
#include "store/ResultDatabase.h"

namespace quorin {

// The save dialog's filters, CSV first.
QStringList ReportSaveFilters();
// The format of a chosen filter; none for a filter not offered.
std::optional<OutputFormat> FormatOfFilter(const QString& filter);
// The path with the format's extension added when the name has none.
QString WithExtension(const QString& path, OutputFormat format);

// Writes the new files, the deleted files (both read from `result`), then the modified rows that
// `addModified` hands to the writer; the file appears whole or not at all.
Status SaveReport(const std::filesystem::path& file, OutputFormat format, ResultReader& result,
                  const CompareHeading& heading, const std::function<void(CompareOutput&)>& addModified);

}  // namespace quorin
