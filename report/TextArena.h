#pragma once
// Texts of a big list kept end to end in large blocks, each ended by a zero byte. A text never
// moves once stored, so rows hold a plain pointer to it; growing never copies what is stored, so
// a million rows cost their bytes and no more than one spare block.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace quorin {

class TextArena {
public:
    explicit TextArena(std::size_t blockSize = 1 << 20) : blockSize_(blockSize) {}

    // Stores the parts one after another, each with its own ending zero; returns the first.
    template <class... Parts>
    const char* Store(Parts... parts) {
        const std::size_t size = ((std::string_view(parts).size() + 1) + ...);
        char* out = Reserve(size);
        char* at = out;
        ((at = Copy(at, std::string_view(parts))), ...);
        return out;
    }

    void Clear() {
        blocks_.clear();
        used_ = free_ = 0;
    }
    std::size_t bytes() const { return used_; }

private:
    static char* Copy(char* at, std::string_view text) {
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        at[text.size()] = '\0';
        return at + text.size() + 1;
    }

    char* Reserve(std::size_t size) {
        if (size > free_) {
            // A text longer than a block gets a block of its own size.
            const std::size_t block = size > blockSize_ ? size : blockSize_;
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
            next_ = blocks_.back().get();
            free_ = block;
        }
        char* out = next_;
        next_ += size;
        free_ -= size;
        used_ += size;
        return out;
    }

    std::size_t blockSize_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t free_ = 0;
    std::size_t used_ = 0;
};

}  // namespace quorin
