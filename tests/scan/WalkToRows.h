#pragma once
// Runs the walker into a SnapShot file in a temporary folder and reads its rows back.
#include <filesystem>

#include "SnapshotRows.h"
#include "scan/FolderWalker.h"
#include "tests/TempDir.h"

namespace quorin::test {

struct Walked {
    std::string result;  // "" (completed), "stopped", or "failed: <message>"
    std::vector<Row> rows;
};

// Either format's writer behind the walk, finished the same way.
template <typename Writer>
Walked WalkInto(Writer& writer, WalkSink& sink, const std::filesystem::path& file, FolderListing& listing,
                const std::filesystem::path& root, const ScanExclusion& exclusion, const WorkContext& work,
                ScanCounters* counters) {
    FolderWalker walker(sink, exclusion, work, counters);
    auto walked = walker.ScanFolder(listing, root, "C:");
    Walked w;
    if (!walked) {
        w.result = "failed: " + walked.message();
        return w;
    }
    if (*walked == WalkEnd::Stopped) w.result = "stopped";
    if (Status s = writer.Finish(MadeRecord{}); !s) throw std::runtime_error(s.message());
    w.rows = ReadRows(file);
    return w;
}

// Writes the format scans write unless told otherwise.
inline Walked WalkToRows(FolderListing& listing, const std::filesystem::path& root, const ScanExclusion& exclusion = {},
                         const WorkContext& work = {}, ScanCounters* counters = nullptr,
                         int version = kSnapshotFormatVersion) {
    TempDir out;
    const auto file = out / "walk.tmp";
    if (version == kSnapshotFormat2) {
        auto writer = SnapshotWriter2::Create(file, 'C', root.native());
        if (!writer) throw std::runtime_error(writer.message());
        SnapshotSink sink(**writer);
        return WalkInto(**writer, sink, file, listing, root, exclusion, work, counters);
    }
    auto writer = SnapshotWriter::Create(file, {'/', ':'});
    if (!writer) throw std::runtime_error(writer.message());
    WriterSink sink(**writer, 'C');
    return WalkInto(**writer, sink, file, listing, root, exclusion, work, counters);
}

}  // namespace quorin::test
