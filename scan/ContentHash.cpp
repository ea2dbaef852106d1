/*
 * Gives a file's content its SHA-256. The file is opened through the folder and read in 1 MiB
 * chunks into a buffer kept per thread, and each chunk is fed to a libcrypto digest context.
 * keepOn is asked before each read. The result carries the digest, or a failure reason, or the
 * stopped flag.
 */
#include "scan/ContentHash.h"

#include <openssl/evp.h>

#include <memory>

namespace quorin {

namespace {

// Large enough that the system reads ahead in long runs, small enough for one per reader thread.
constexpr std::size_t kReadSize = 1u << 20;

// Lets unique_ptr free the digest context on every return path.
struct ContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

ContentHash HashContent(Folder& folder, std::string_view name, const std::function<bool()>& keepOn,
                        std::atomic<std::uint64_t>* bytesRead) {
    ContentHash out;
    Result<std::unique_ptr<FileContent>> opened = folder.OpenContent(name);
    if (!opened) {
        out.failure = opened.message();
        return out;
    }
    // One buffer per thread for the whole walk, not one per file.
    thread_local const std::unique_ptr<char[]> buffer(new char[kReadSize]);
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        out.failure = "The SHA-256 digest is not available";
        return out;
    }
    for (;;) {
        // An empty keepOn never stops the hash, and a stop can come before any byte is read.
        if (keepOn && !keepOn()) {
            out.stopped = true;
            return out;
        }
        Result<std::size_t> read = (*opened)->Read(buffer.get(), kReadSize);
        if (!read) {
            out.failure = read.message();
            return out;
        }
        // A zero-byte read ends the content, so an empty file still gets a digest.
        if (*read == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer.get(), *read) != 1) {
            out.failure = "The SHA-256 digest failed";
            return out;
        }
        out.bytes += *read;
        if (bytesRead) bytesRead->fetch_add(*read, std::memory_order_relaxed);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The 32-byte check keeps sha256 in line with what hashed() accepts.
    if (EVP_DigestFinal_ex(context.get(), digest, &size) != 1 || size != 32) {
        out.failure = "The SHA-256 digest failed";
        return out;
    }
    out.sha256.assign(reinterpret_cast<const char*>(digest), size);
    return out;
}

}  // namespace quorin
