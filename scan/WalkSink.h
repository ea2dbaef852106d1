#pragma once
// Where the walker hands over what it saw: each file, each folder entered, each folder it could
// not list and each folder left out. The SnapShot writer takes it in a scan (WriterSink).
#include <cstdint>
#include <string_view>

#include "platform/Result.h"
#include "store/SnapshotRecord.h"
#include "store/SnapshotWriter.h"

namespace quorin {

class WalkSink {
public:
    virtual ~WalkSink() = default;
    // Each returns false once the sink has failed; the walk then ends with Failure().
    virtual bool Add(std::string_view put, std::string_view fileName, std::uint64_t size, std::int64_t modifiedUtc,
                     const FileDetail& detail) = 0;
    virtual bool AddFolder(std::string_view put, std::string_view real) = 0;
    virtual bool AddUnread(std::string_view put, std::string_view reason) = 0;
    virtual bool AddExcluded(std::string_view put) = 0;
    // Why the sink failed.
    virtual Status Failure() = 0;
};

class WriterSink final : public WalkSink {
public:
    explicit WriterSink(SnapshotWriter& writer) : writer_(writer) {}
    bool Add(std::string_view put, std::string_view fileName, std::uint64_t size, std::int64_t modifiedUtc,
             const FileDetail& detail) override {
        return writer_.Add(put, fileName, size, modifiedUtc, detail);
    }
    bool AddFolder(std::string_view put, std::string_view real) override { return writer_.AddFolder(put, real); }
    bool AddUnread(std::string_view put, std::string_view reason) override { return writer_.AddUnread(put, reason); }
    bool AddExcluded(std::string_view put) override { return writer_.AddExcluded(put); }
    // The writer tells why it failed only through Finish; the file is abandoned anyway.
    Status Failure() override {
        Status failed = writer_.Finish(MadeRecord{});
        if (failed) failed = Status::Fail(StatusCode::Failed, "The SnapShot's database failed");
        return failed;
    }

private:
    SnapshotWriter& writer_;
};

}  // namespace quorin
