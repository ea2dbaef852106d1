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

#include "platform/DriveInfo.h"
#include "platform/qt/FileTypeIcons.h"
#include "platform/qt/RecordingShell.h"
#include "platform/qt/ScriptedMessages.h"
#include "report/ReportServices.h"
#include "store/ResultDatabase.h"
#include "store/SnapshotStore.h"
#include "tests/TempDir.h"

namespace quorin::test {

using Rows = std::vector<std::pair<std::string, std::string>>;  // folder, file name

inline void WriteResult(const std::filesystem::path& file, const Rows& added, const Rows& deleted) {
    std::filesystem::create_directories(file.parent_path());
    auto writer = ResultWriter::Create(file);
    if (!writer) throw std::runtime_error(writer.message());
    for (const auto& [put, name] : added) (void)(*writer)->Add(ResultTable::New, put, name);
    for (const auto& [put, name] : deleted) (void)(*writer)->Add(ResultTable::Deleted, put, name);
    if (!(*writer)->Finish()) throw std::runtime_error("result not written");
}

// Knows the icons of the extensions it is given; counts every question.
class CountingIcons : public FileTypeIcons {
public:
    explicit CountingIcons(std::set<std::string> known = {}) : known_(std::move(known)) {}
    QPixmap Find(std::string_view extension, int size) override {
        ++asked[std::string(extension)];
        if (!known_.count(std::string(extension))) return {};
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::blue);
        return pixmap;
    }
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
    CountingIcons icons{{".DOC"}};
    RecordingShell shell;
    FakeDriveInfo drives;
    ScriptedMessages messages;
    std::vector<std::string> progress;
    int yields = 0;
    std::vector<std::string> help;

    ReportServices services() {
        return ReportServices{store,
                              icons,
                              shell,
                              drives,
                              messages,
                              [this](std::string_view topic) { help.emplace_back(topic); },
                              [this](std::string_view text) { progress.emplace_back(text); },
                              [this] { ++yields; }};
    }
    std::filesystem::path result(char letter = 'C') const { return store.ResultPath(letter); }
};

}  // namespace quorin::test
