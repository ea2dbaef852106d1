/*
 * Gives each report test a fresh ReportWorld: a temporary SnapshotStore under dir/Data, an icon
 * source, a shell, drives, messages, a save picker and settings, all owned by the world. A test
 * first writes a drive's result with WriteResult at result(letter), then builds a frmReport over
 * services(), whose callbacks record help topics, progress text and yields back into the world's
 * own fields. Because those callbacks capture the world, it must outlive every report made from
 * it.
 */
#pragma once
// What the report tests share: a drive's result database written by the comparison's writer, a
// file-type icon source that counts its questions, and report services over a temporary store, a
// recording shell and made-up drives.
#include <QPixmap>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compare/CompareSinks.h"
#include "platform/DriveInfo.h"
#include "platform/qt/FileTypeIcons.h"
#include "platform/qt/SaveFilePicker.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/qt/RecordingShell.h"
#include "platform/testing/qt/ScriptedMessages.h"
#include "report/ReportServices.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotStore.h"
#include "tests/TempDir.h"

namespace quorin::test {

// put is the folder, ending in a backslash, and name the file within it; the constructor lets a
// brace list give two, three or four values.
struct Row {
    Row(std::string put, std::string name, long long size = 0, std::string real = {})
        : put(std::move(put)), name(std::move(name)), size(size), real(std::move(real)) {}
    std::string put, name;
    long long size = 0;
    std::string real;  // "" as an older SnapShot's row
};
using Rows = std::vector<Row>;

// Makes the result's folder first, then writes every added row before every deleted one. The
// outcome of each Add is discarded, but a writer that can't be created or finished throws, which
// fails the calling test.
inline void WriteResult(const std::filesystem::path& file, const Rows& added, const Rows& deleted) {
    std::filesystem::create_directories(file.parent_path());
    auto writer = ResultWriter::Create(file);
    if (!writer) throw std::runtime_error(writer.message());
    for (const Row& row : added) (void)(*writer)->Add(ResultTable::New, row.put, row.name, row.size, row.real);
    for (const Row& row : deleted) (void)(*writer)->Add(ResultTable::Deleted, row.put, row.name, row.size, row.real);
    if (!(*writer)->Finish()) throw std::runtime_error("result not written");
}

// A modified file whose size alone changed.
inline void AddSizeChange(CompareReport& report, std::string_view path, std::string_view from, std::string_view to,
                          std::string_view real = {}) {
    // The report takes a span, so the one change goes in as a span of length one.
    const Change change{.path = path, .real = real, .field = ChangeField::Size, .oldValue = from, .newValue = to};
    report.AddModified({&change, 1});
}

// Knows the icons of the extensions it is given; counts every question.
class CountingIcons : public FileTypeIcons {
public:
    explicit CountingIcons(std::set<std::string> known = {}) : known_(std::move(known)) {}
    // Every call is counted, known or not; an unknown extension gets a null QPixmap, a known one a
    // size-by-size blue square.
    QPixmap Find(std::string_view extension, int size) override {
        ++asked[std::string(extension)];
        if (!known_.count(std::string(extension))) return {};
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::blue);
        return pixmap;
    }
    // Sums the questions over every extension asked.
    int total() const {
        int n = 0;
        for (const auto& entry : asked) n += entry.second;
        return n;
    }
    std::map<std::string, int> asked;

private:
    std::set<std::string> known_;
};

struct ReportWorld {
    TempDir dir;
    SnapshotStore store{dir / "Data"};
    // Only ".DOC" has an icon here, so any other extension gets a null pixmap.
    CountingIcons icons{{".DOC"}};
    RecordingShell shell;
    FakeDriveInfo drives;
    ScriptedMessages messages;
    QueuedSaveFilePicker savePicker;
    MemorySettingsStore settings;
    std::vector<std::string> progress;
    int yields = 0;
    std::vector<std::string> help;

    // The three lambdas capture this, so the ReportServices value and any report holding it must
    // not outlive the world.
    ReportServices services() {
        return ReportServices{store,
                              icons,
                              shell,
                              drives,
                              messages,
                              savePicker,
                              settings,
                              [this](std::string_view topic, QWidget*) { help.emplace_back(topic); },
                              [this](std::string_view text) { progress.emplace_back(text); },
                              [this] { ++yields; }};
    }
    // Where a drive's result is written for the report to load; drive C unless another letter is
    // given.
    std::filesystem::path result(char letter = 'C') const { return store.ResultPath(letter); }
};

}  // namespace quorin::test
