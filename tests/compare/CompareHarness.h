#pragma once
// One comparison set up in a temporary Data folder, with in-memory settings, fake sinks, and a
// yield that can raise the stop flag at a chosen call.
#include "compare/CompareSnapshots.h"
#include "platform/testing/FakeOwnerNames.h"
#include "platform/testing/MemorySettingsStore.h"
#include "tests/TempDir.h"
#include "tests/compare/FakeCompareSinks.h"
#include "tests/compare/SnapshotFixture.h"

namespace quorin::test {

inline constexpr const char* kOlder = "01/03/2026 09:00:00";
inline constexpr const char* kNewer = "02/03/2026 18:30:05";

struct CompareHarness {
    TempDir dir;
    SnapshotStore store{dir / "Data"};
    MemorySettingsStore settings;
    FakeOwnerNames owners;
    FakeReportHost reports{store};
    FakeProgress progress;
    bool stop = false;
    int yields = 0;
    int stopAtYield = 0;  // 0: never
    WorkContext work;

    CompareHarness() {
        work.stopFlag = &stop;
        work.yield = [this] {
            if (++yields == stopAtYield) stop = true;
        };
    }

    void Write(const std::string& name, const std::vector<FileRow>& rows) { WriteSnapshot(store, 'C', name, rows); }

    CompareOutcome Run(const std::string& first = kOlder, const std::string& second = kNewer, char letter = 'C') {
        CompareServices services{settings, store, reports, progress, work, owners};
        return CompareSnapshots(CompareRequest{first, second, letter, {}}, services);
    }

    FakeReport& report() { return reports.last(); }
    bool resultFileExists() const { return std::filesystem::is_regular_file(store.ResultPath('C')); }
};

}  // namespace quorin::test
