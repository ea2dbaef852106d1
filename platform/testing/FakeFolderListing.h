#pragma once
// Test double of the folder listing: a tree held in memory, listed in the order it was built.
// A folder can be marked unreadable (passed over) or failing (the walk can't go on).
#include <deque>
#include <string>

#include "platform/FolderListing.h"

namespace quorin {

struct FakeNode {
    std::string name;
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool unreadable = false;  // its listing can't be opened
    bool failing = false;     // opening it fails the walk
    std::deque<FakeNode> children;

    FakeNode& file(std::string n, std::uint64_t s = 0, std::int64_t m = 0) {
        children.push_back({std::move(n), false, s, m, false, false, {}});
        return *this;
    }
    FakeNode& folder(std::string n) {
        children.push_back({std::move(n), true, 0, 0, false, false, {}});
        return children.back();
    }
};

class FakeFolderListing : public FolderListing {
public:
    FakeNode root{"", true, 0, 0, false, false, {}};

    Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path&) override {
        if (root.unreadable) return Status::Fail("Can't read the root");
        return std::unique_ptr<Folder>(new Listed(root));
    }

private:
    class Listed : public Folder {
    public:
        explicit Listed(const FakeNode& node) : node_(node) {}
        bool Next(FolderEntry& entry) override {
            if (next_ >= node_.children.size()) return false;
            const FakeNode& n = node_.children[next_++];
            entry = FolderEntry{n.name, n.isFolder, n.size, n.modified};
            return true;
        }
        Result<std::unique_ptr<Folder>> OpenSub(std::string_view name) override {
            for (const FakeNode& n : node_.children) {
                if (n.name != name || !n.isFolder) continue;
                if (n.failing) return Status::Fail("Too many open files");
                if (n.unreadable) return std::unique_ptr<Folder>();
                return std::unique_ptr<Folder>(new Listed(n));
            }
            return std::unique_ptr<Folder>();
        }

    private:
        const FakeNode& node_;
        std::size_t next_ = 0;
    };
};

}  // namespace quorin
