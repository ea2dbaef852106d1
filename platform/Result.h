#pragma once
// Errors cross layer boundaries as values: a Status says whether an operation worked and, if not,
// what kind of failure it was (its code) and a message a user can read.
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace quorin {

enum class StatusCode {
    Ok,
    Failed,       // none of the kinds below
    Io,           // the disk or the file system refused
    NoSpace,      // the disk is full
    NotFound,     // a file or SnapShot that should be there is not
    Damaged,      // a file is not ours, or is damaged
    NewerFormat,  // a file of ours written by a newer version
    Busy,         // another run holds the file
    NotReady,     // the drive is not ready
    BadRequest,   // the request itself can't be met (an unknown drive, a bad option)
    Stopped,      // the user stopped the work
};

// The code of an OS error number.
inline StatusCode CodeOfErrno(int error) {
    switch (error) {
        case ENOENT:
            return StatusCode::NotFound;
        case ENOSPC:
        case EDQUOT:
            return StatusCode::NoSpace;
        case EBUSY:
        case ETXTBSY:
            return StatusCode::Busy;
        default:
            return StatusCode::Io;
    }
}
inline StatusCode CodeOf(const std::error_code& ec) {
    const bool os = ec.category() == std::generic_category() || ec.category() == std::system_category();
    return os ? CodeOfErrno(ec.value()) : StatusCode::Io;
}

class Status {
public:
    static Status Ok() { return Status(); }
    // A failure always says its kind: the kind decides the exit status and what the window says.
    // Ok is not one, and is taken as Failed.
    static Status Fail(StatusCode code, std::string message) {
        return Status(code == StatusCode::Ok ? StatusCode::Failed : code, std::move(message));
    }
    static Status Stopped() { return Status(StatusCode::Stopped, "Stopped"); }

    bool ok() const { return code_ == StatusCode::Ok; }
    explicit operator bool() const { return ok(); }
    StatusCode code() const { return code_; }
    const std::string& message() const { return message_; }

private:
    Status() = default;
    Status(StatusCode code, std::string message) : code_(code), message_(std::move(message)) {}
    StatusCode code_ = StatusCode::Ok;
    std::string message_;
};

template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)), status_(Status::Ok()) {}  // NOLINT: implicit on purpose
    // A Result holds a value or a failure: one built from an Ok status would hold neither.
    Result(Status failure) : status_(std::move(failure)) {  // NOLINT
        if (status_.ok()) std::abort();
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() { return *value_; }
    const std::string& message() const { return status_.message(); }
    StatusCode code() const { return status_.code(); }
    const Status& status() const { return status_; }

private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace quorin
