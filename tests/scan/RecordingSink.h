#pragma once
// A sink that writes down, as one line of text each, what the walker hands over, so a test can
// compare it whole (and a child process can send it back as text). It can be told to fail.
#include <cstdio>
#include <string>
#include <vector>

#include "scan/FolderWalker.h"

namespace quorin::test {

class RecordingSink : public WalkSink {
public:
    std::vector<std::string> lines;
    std::string failOn;  // "file", "folder", "unread" or "excluded": that kind of call fails

    bool Add(std::string_view put, std::string_view fileName, std::uint64_t, std::int64_t,
             const FileDetail& d) override {
        char ids[64];
        std::snprintf(ids, sizeof ids, " %o %u:%u", d.mode, d.uid, d.gid);
        return note("file", std::string(put) + std::string(fileName) + " " + std::string(d.name) + ids);
    }
    bool AddFolder(std::string_view put, std::string_view real) override {
        return note("folder", std::string(put) + " = " + std::string(real));
    }
    bool AddUnread(std::string_view put, std::string_view reason) override {
        return note("unread", std::string(put) + " " + std::string(reason));
    }
    bool AddExcluded(std::string_view put) override { return note("excluded", std::string(put)); }
    Status Failure() override { return Status::Fail(StatusCode::Failed, "the sink failed"); }

private:
    bool note(const char* kind, std::string text) {
        if (failOn == kind) return false;
        lines.push_back(std::string(kind) + " " + text);
        return true;
    }
};

struct Recorded {
    std::string result;  // "" (completed), "stopped", or "failed: <message>"
    std::vector<std::string> lines;
};

// How a walk ended, with what the sink was handed.
inline Recorded RecordedWalk(Result<WalkEnd>& end, RecordingSink& sink) {
    Recorded r;
    if (!end)
        r.result = "failed: " + end.message();
    else if (*end == WalkEnd::Stopped)
        r.result = "stopped";
    r.lines = std::move(sink.lines);
    return r;
}

inline Recorded WalkAndRecord(FolderListing& listing, const std::filesystem::path& root,
                              const ScanExclusion& exclusion = {}, ScanCounters* counters = nullptr,
                              const std::string& failOn = {}) {
    RecordingSink sink;
    sink.failOn = failOn;
    FolderWalker walker(sink, exclusion, {}, counters);
    Result<WalkEnd> end = walker.ScanFolder(listing, root, "C:");
    return RecordedWalk(end, sink);
}

}  // namespace quorin::test
