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

    // Lines in the stored form of drive C:, with each real name beside it.
    bool AddFolder(std::string_view rel) override {
        put_ = PutOfRel('C', rel);
        return note("folder", put_ + " = " + std::string(rel));
    }
    bool AddFile(const FileFacts& f) override {
        char ids[64];
        std::snprintf(ids, sizeof ids, " %o %u:%u", f.mode, f.uid, f.gid);
        std::string upper;
        AppendUpperAscii(upper, f.name);
        std::string sha;
        if (f.sha256) sha = " sha " + std::to_string(f.sha256->size()) + " bytes";
        return note("file", put_ + upper + " " + std::string(f.name) + ids + sha);
    }
    bool AddFingerprinted(std::string_view put) override { return note("fingerprinted", std::string(put)); }
    bool AddUnhashed(std::string_view name, std::string_view reason) override {
        return note("unhashed", put_ + std::string(name) + " " + std::string(reason));
    }
    bool AddUnread(std::string_view rel, std::string_view reason) override {
        return note("unread", PutOfRel('C', rel) + " " + std::string(reason));
    }
    bool AddExcluded(std::string_view put) override { return note("excluded", std::string(put)); }
    Status Failure() override { return Status::Fail(StatusCode::Failed, "the sink failed"); }

private:
    std::string put_;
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
