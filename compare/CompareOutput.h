#pragma once
// How a comparison is written out, by `quorin-cli compare` and by the report's "Save report as...":
// one writer per format, fed the new files, then the deleted, the modified and the moved files, so
// that nothing needs to be held to print them.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "compare/Change.h"

namespace quorin {

enum class OutputFormat { Text, Csv, Json, JsonLines };
std::optional<OutputFormat> ParseOutputFormat(std::string_view name);

// Which path the text form shows: the stored one ("C:\HOME\A.TXT"), or the real one on this
// machine where it is known. CSV, JSON and JSON lines always carry both.
enum class PathForm { Stored, Real };

struct CompareHeading {
    std::string drive;  // "C:"
    std::string older;  // display names
    std::string newer;
    // The moments the SnapShots recorded, seconds since 1970 UTC; none for a SnapShot without one.
    std::optional<std::int64_t> olderUtc = {}, newerUtc = {};
    // The roots the SnapShots were taken of, set only when they differ; JSON names them only then.
    std::string olderRoot = {}, newerRoot = {};
    // Whether the changes carry what the package manager explains: CSV then has its three columns.
    bool packages = false;
};

class CompareOutput {
public:
    virtual ~CompareOutput() = default;
    virtual void Begin(const CompareHeading& heading) = 0;
    // Calls come grouped by kind, in the order New, Deleted, Modified, Moved; a modified file gives
    // one call per change, a moved file one call with both paths.
    virtual void Add(const Change& change) = 0;
    // After every file: a folder whose files were not compared, and why.
    virtual void AddNotCompared(std::string_view put, std::string_view reason) = 0;
    virtual void End() = 0;
};

std::unique_ptr<CompareOutput> MakeCompareOutput(OutputFormat format, std::ostream& out,
                                                 PathForm paths = PathForm::Stored);

// A JSON string body. Valid UTF-8 passes through; a byte that is not part of a valid sequence is
// written as \udcXX (XX its value), so the exact bytes of a name can be recovered.
std::string JsonEscape(std::string_view bytes);
// A CSV field: quoted, with quotes doubled, when it holds a comma, a quote, CR or LF.
std::string CsvField(std::string_view text);
// "2026-03-01T09:00:00Z": seconds since 1970 UTC in ISO 8601.
std::string UtcText(std::int64_t seconds);

}  // namespace quorin
