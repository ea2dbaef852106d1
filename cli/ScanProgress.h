#pragma once
// The scan's progress on standard error. On a terminal one line is redrawn a few times a second
// (files, folders, files per second, files and bytes hashed for fingerprints, current folder);
// otherwise nothing until the summary.
#include <chrono>
#include <string>
#include <string_view>

#include "scan/ScanCounters.h"

namespace quorin::cli {

class ScanProgress {
public:
    explicit ScanProgress(const ScanCounters& counters);
    void Folder(std::string_view shown) { folder_.assign(shown); }
    // Called at the scan's yields; redraws when enough time has passed.
    void Tick();
    // Clears the live line and prints the summary, with `note` after it when there is one.
    void Finish(std::string_view ending, std::string_view note = {});
    // Clears the live line and prints nothing.
    void Clear();

private:
    double seconds() const;
    std::string line() const;

    const ScanCounters& counters_;
    bool live_;
    std::chrono::steady_clock::time_point start_, lastDraw_;
    std::string folder_;
};

}  // namespace quorin::cli
