/*
 * A stream buffer that writes straight to a descriptor through a 64 KiB block. The block goes out
 * when full, and after each newline when the descriptor is a terminal. The first write error is
 * kept in error_; from then on drain drops whatever is held and reports failure. Flush and Close
 * turn that error into a Status, and Close closes the descriptor once.
 */
#include "platform/linux/OutputBuffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorin {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

OutputBuffer::OutputBuffer(int fd) : fd_(fd), lines_(::isatty(fd) == 1), buffer_(kBlock) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputBuffer::~OutputBuffer() { drain(); }

bool OutputBuffer::writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        // Records that some byte reached the descriptor, so Close knows whether a failing close
        // can have lost output.
        wrote_ = wrote_ || written > 0;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool OutputBuffer::drain() {
    // The put area is reset before the error checks, so held bytes are dropped even when they
    // can't be written.
    const auto held = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (error_ != 0) return false;
    if (held == 0) return true;
    if (closed_) {
        error_ = EBADF;
        return false;
    }
    return writeAll(buffer_.data(), held);
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    // An overflow of eof is a plain flush request: after draining, it reports success with a value
    // other than eof.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    if (lines_ && traits_type::to_char_type(c) == '\n' && !drain()) return traits_type::eof();
    return c;
}

std::streamsize OutputBuffer::xsputn(const char* s, std::streamsize n) {
    if (error_ != 0) return 0;
    const auto size = static_cast<std::size_t>(n);
    // With 10 bytes of room, 8 bytes are copied in; 20 bytes instead drain what is held and go out
    // directly, uncopied.
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
    } else {
        // Larger than the room left: what is held goes first, then these bytes as they are.
        if (!drain() || !writeAll(s, size)) return 0;
    }
    // On a terminal, a newline anywhere in these bytes drains the whole block, including anything
    // written after that newline.
    if (lines_ && std::memchr(s, '\n', size) != nullptr && !drain()) return 0;
    return n;
}

int OutputBuffer::sync() { return drain() ? 0 : -1; }

Status OutputBuffer::failure() const {
    return Status::Fail(CodeOfErrno(error_), std::string("can't write the output: ") + std::strerror(error_));
}

Status OutputBuffer::Flush() {
    drain();
    return error_ == 0 ? Status::Ok() : failure();
}

Status OutputBuffer::Close() {
    Status flushed = Flush();
    if (closed_) return flushed;
    closed_ = true;
    // What close reports is about bytes written; a run that printed nothing has nothing to lose
    // (standard output may even be closed, `>&-`).
    if (::close(fd_) != 0 && errno != EINTR && wrote_ && error_ == 0) error_ = errno;
    return error_ == 0 ? Status::Ok() : failure();
}

Status FlushOutput(std::ostream& out) {
    out.flush();
    // Only this buffer keeps the errno; any other buffer yields just the stream's failed state.
    if (auto* own = dynamic_cast<OutputBuffer*>(out.rdbuf())) return own->Flush();
    return out ? Status::Ok() : Status::Fail(StatusCode::Io, "can't write the output");
}

}  // namespace quorin
