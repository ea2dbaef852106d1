#pragma once
// A stream buffer over a file descriptor that keeps the first failed write with the system's
// reason. Standard output goes through it: a full disk or /dev/full must end a run with an error,
// never with the success line, and std::cout alone says only that something failed.
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <vector>

#include "platform/Result.h"

namespace quorin {

class OutputBuffer : public std::streambuf {
public:
    // Line by line on a terminal, so a slow command shows its lines as they come; else in blocks.
    explicit OutputBuffer(int fd);
    ~OutputBuffer() override;  // writes what is left; a failure there has no one to hear it
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Writes out what is held. Ok, or the first write that failed so far: after one, nothing more
    // is written, so the output is never a patchwork.
    Status Flush();
    // Flush, then close the descriptor: some file systems tell of a failed write only there.
    Status Close();
    // The errno of the first failure, 0 while none.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool drain();
    bool writeAll(const char* data, std::size_t size);
    Status failure() const;

    int fd_;
    bool lines_;
    bool closed_ = false;
    bool wrote_ = false;
    int error_ = 0;
    std::vector<char> buffer_;
};

// Flushes `out`: Ok, or why what was written to it did not all arrive.
Status FlushOutput(std::ostream& out);

}  // namespace quorin
