#pragma once
// Test double of the folder listing: a tree held in memory, listed in the order it was built.
// A folder can be unreadable (with a reason), on another mount (passed over silently), broken off
// part way through its listing, or failing (the walk can't go on).
#include <deque>
#include <string>

#include "platform/FolderListing.h"

namespace quorin {

struct FakeNode {
    std::string name;
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint32_t mode = 0100644, uid = 0, gid = 0;
    std::string unreadable;       // its listing can't be opened, for this reason
    bool elsewhere = false;       // another mount: passed over silently
    std::size_t breaksAfter = 0;  // with `breaksWith`: the listing stops after this many entries
    std::string breaksWith;
    bool failing = false;  // opening it fails the walk
    std::deque<FakeNode> children;

    FakeNode& file(std::string n, std::uint64_t s = 0, std::int64_t m = 0) {
        FakeNode& f = children.emplace_back();
        f.name = std::move(n);
        f.size = s;
        f.modified = m;
        return *this;
    }
    FakeNode& folder(std::string n) {
        FakeNode& f = children.emplace_back();
        f.name = std::move(n);
        f.isFolder = true;
        f.mode = 040755;
        return f;
    }
};

class FakeFolderListing : public FolderListing {
public:
    FakeNode root = [] {
        FakeNode r;
        r.isFolder = true;
        return r;
    }();

    Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path&) override {
        if (!root.unreadable.empty()) return Status::Fail("Can't read the root: " + root.unreadable);
        return std::unique_ptr<Folder>(new Listed(root));
    }

private:
    class Listed : public Folder {
    public:
        explicit Listed(const FakeNode& node) : node_(node) {}
        bool Next(FolderEntry& entry) override {
            if (!node_.breaksWith.empty() && next_ >= node_.breaksAfter) {
                brokenOff_ = node_.breaksWith;
                return false;
            }
            if (next_ >= node_.children.size()) return false;
            const FakeNode& n = node_.children[next_++];
            entry = FolderEntry{n.name, n.isFolder, n.size, n.modified, n.mode, n.uid, n.gid};
            return true;
        }
        const std::string& BrokenOff() const override { return brokenOff_; }
        Result<OpenedFolder> OpenSub(std::string_view name) override {
            for (const FakeNode& n : node_.children) {
                if (n.name != name || !n.isFolder) continue;
                if (n.failing) return Status::Fail("Too many open files");
                if (n.elsewhere) return OpenedFolder{};
                if (!n.unreadable.empty()) return OpenedFolder{nullptr, n.unreadable};
                return OpenedFolder{std::unique_ptr<Folder>(new Listed(n))};
            }
            return OpenedFolder{nullptr, "No such file or directory"};
        }

    private:
        const FakeNode& node_;
        std::size_t next_ = 0;
        std::string brokenOff_;
    };
};

}  // namespace quorin
