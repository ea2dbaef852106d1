#pragma once
// Test double of the folder listing: a tree held in memory, listed in the order it was built.
// A folder can be marked unreadable (Enter fails, as for a folder without permission) and an
// entry can be marked vanished (passed over, as for a file deleted between listing and stat).
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/FolderListing.h"

namespace quorin {

struct MemoryNode {
    std::string name;
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;
    bool unreadable = false;
    bool vanished = false;
    std::deque<MemoryNode> children;  // deque: adding a child keeps references to the others

    MemoryNode& folder(std::string n) {
        children.push_back(MemoryNode{std::move(n), true});
        return children.back();
    }
    MemoryNode& file(std::string n, std::uint64_t s = 0, std::int64_t t = 0) {
        children.push_back(MemoryNode{std::move(n), false, s, t});
        return children.back();
    }
};

class MemoryFolderListing : public FolderListing {
public:
    explicit MemoryFolderListing(MemoryNode root) : root_(std::move(root)) { root_.isFolder = true; }

    MemoryNode& root() { return root_; }
    // How many folders are open now (the walker must leave every one it entered).
    std::size_t depth() const { return stack_.size(); }

    bool OpenRoot(const std::filesystem::path&) override {
        stack_.clear();
        if (root_.unreadable) {
            ++counts_.unreadableFolders;
            return false;
        }
        stack_.push_back({&root_, 0});
        return true;
    }
    bool Enter(std::string_view name) override {
        if (stack_.empty() || stack_.back().next == 0) return false;
        MemoryNode& child = stack_.back().node->children[stack_.back().next - 1];
        if (!child.isFolder || child.name != name) return false;
        if (child.unreadable) {
            ++counts_.unreadableFolders;
            return false;
        }
        stack_.push_back({&child, 0});
        return true;
    }
    bool Next(FolderEntry& entry) override {
        if (stack_.empty()) return false;
        Frame& f = stack_.back();
        while (f.next < f.node->children.size()) {
            const MemoryNode& n = f.node->children[f.next++];
            if (n.vanished) {
                ++counts_.vanishedEntries;
                continue;
            }
            entry.name = n.name;
            entry.isFolder = n.isFolder;
            entry.size = n.size;
            entry.mtime = n.mtime;
            return true;
        }
        return false;
    }
    void Leave() override {
        if (!stack_.empty()) stack_.pop_back();
    }
    ListingCounts counts() const override { return counts_; }

private:
    struct Frame {
        MemoryNode* node;
        std::size_t next;
    };
    MemoryNode root_;
    std::vector<Frame> stack_;
    ListingCounts counts_;
};

}  // namespace quorin
