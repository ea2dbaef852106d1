#pragma once
// Where the walker hands over what it saw: each folder entered by its real path under the root,
// each file with every fact of it (a fingerprint under the Fingerprint list), each folder it could
// not list, each folder left out, the Fingerprint list and the files it could not hash. A
// scan's SnapShot writer takes it: SnapshotSink writes format 2, WriterSink the older format 1.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "store/Collation.h"
#include "store/RealPath.h"
#include "store/SnapshotRecord.h"
#include "store/SnapshotWriter.h"
#include "store/SnapshotWriter2.h"

namespace quorin {

class WalkSink {
public:
    virtual ~WalkSink() = default;
    // Each returns false once the sink has failed; the walk then ends with Failure().
    // A folder the walk entered ("" for the root); the files that follow are its own.
    virtual bool AddFolder(std::string_view rel) = 0;
    // A file of the folder entered last. The views live until the call returns.
    virtual bool AddFile(const FileFacts& file) = 0;
    // A folder that could not be listed (or not every entry of it looked up), with the reason.
    virtual bool AddUnread(std::string_view rel, std::string_view reason) = 0;
    // A do-not-scan entry in force, or one of the program's own folders, by its stored form.
    virtual bool AddExcluded(std::string_view put) = 0;
    // An entry of the Fingerprint list in force, by its stored form. Format 1 has no place for it.
    virtual bool AddFingerprinted(std::string_view put) {
        (void)put;
        return true;
    }
    // A file of the folder entered last, under the Fingerprint list, whose content could not be read.
    virtual bool AddUnhashed(std::string_view name, std::string_view reason) {
        (void)name;
        (void)reason;
        return true;
    }
    // Why the sink failed.
    virtual Status Failure() = 0;
};

// A writer that failed tells why only through Finish; one whose Finish then succeeds failed all
// the same, without a reason of its own.
inline Status FinishFailed(Status finished) {
    if (finished) return Status::Fail(StatusCode::Failed, "The SnapShot's database failed");
    return finished;
}

// Writes format version 2.
class SnapshotSink final : public WalkSink {
public:
    explicit SnapshotSink(SnapshotWriter2& writer) : writer_(writer) {}
    bool AddFolder(std::string_view rel) override {
        folder_ = writer_.AddFolder(rel);
        return folder_ != 0;
    }
    bool AddFile(const FileFacts& file) override { return writer_.AddFile(folder_, file); }
    bool AddUnread(std::string_view rel, std::string_view reason) override { return writer_.AddUnread(rel, reason); }
    bool AddExcluded(std::string_view put) override { return writer_.AddExcluded(put); }
    bool AddFingerprinted(std::string_view put) override { return writer_.AddFingerprinted(put); }
    bool AddUnhashed(std::string_view name, std::string_view reason) override {
        return writer_.AddUnhashed(folder_, name, reason);
    }
    // The writer tells why it failed through Finish; the file is abandoned anyway.
    Status Failure() override { return FinishFailed(writer_.Finish(MadeRecord{})); }

private:
    SnapshotWriter2& writer_;
    std::int64_t folder_ = 0;
};

// Writes format version 1: the stored texts are made here from the real facts.
class WriterSink final : public WalkSink {
public:
    WriterSink(SnapshotWriter& writer, char letter) : writer_(writer), letter_(letter) {}
    bool AddFolder(std::string_view rel) override {
        put_.clear();
        AppendPutOfRel(put_, letter_, rel);
        return writer_.AddFolder(put_, rel);
    }
    bool AddFile(const FileFacts& file) override {
        name_.clear();
        AppendUpperAscii(name_, file.name);
        // Whole seconds towards the past, as the texts of version 1 have them.
        std::int64_t seconds = file.mtimeNs / 1000000000;
        if (file.mtimeNs % 1000000000 < 0) --seconds;
        return writer_.Add(put_, name_, static_cast<std::uint64_t>(file.size), seconds,
                           FileDetail{file.name, file.mode, file.uid, file.gid});
    }
    bool AddUnread(std::string_view rel, std::string_view reason) override {
        return writer_.AddUnread(PutOfRel(letter_, rel), reason);
    }
    bool AddExcluded(std::string_view put) override { return writer_.AddExcluded(put); }
    // The writer tells why it failed through Finish; the file is abandoned anyway.
    Status Failure() override { return FinishFailed(writer_.Finish(MadeRecord{})); }

private:
    SnapshotWriter& writer_;
    char letter_;
    std::string put_, name_;
};

}  // namespace quorin
