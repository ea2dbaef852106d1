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

inline Walked WalkToRows(FolderListing& listing, const std::filesystem::path& root, const ScanExclusion& exclusion = {},
                         const WorkContext& work = {}, ScanCounters* counters = nullptr) {
    TempDir out;
    const auto file = out / "walk.tmp";
    auto writer = SnapshotWriter::Create(file, {'/', ':'});
    if (!writer) throw std::runtime_error(writer.message());
    WriterSink sink(**writer, 'C');
    FolderWalker walker(sink, exclusion, work, counters);
    auto walked = walker.ScanFolder(listing, root, "C:");
    Walked w;
    if (!walked) {
        w.result = "failed: " + walked.message();
        return w;
    }
    if (*walked == WalkEnd::Stopped) w.result = "stopped";
    if (Status s = (*writer)->Finish(MadeRecord{}); !s) throw std::runtime_error(s.message());
    writer->reset();
    w.rows = ReadRows(file);
    return w;
}

}  // namespace quorin::test
