#pragma once
// Test double of the folder listing: a tree held in memory, listed in the order it was built.
// A folder can be unreadable (with a reason), on another mount (passed over silently), broken off
// part way through its listing, or failing (the walk can't go on); an entry's look-up can fail. A listing comes in
// parts of a few entries, and handing out a file that was not looked up ends the test program. A
// file's content is a text of its own, or fails to be read with a reason.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/FolderListing.h"

namespace quorin {

struct FakeNode {
    std::string name;
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // seconds since 1970 UTC, and the nanoseconds beyond them
    std::int64_t nanos = 0;
    std::int64_t ctimeNs = 0;
    std::uint32_t mode = 0100644, uid = 0, gid = 0;
    std::uint64_t ino = 0, links = 1;
    std::string target;           // a link's (mode 0120777)
    std::string unreadable;       // its listing can't be opened, for this reason
    bool elsewhere = false;       // another mount: passed over silently
    std::size_t breaksAfter = 0;  // with `breaksWith`: the listing stops after this many entries
    std::string breaksWith;
    bool failing = false;      // opening it fails the walk
    bool typeUnknown = false;  // listed without its type: only its look-up tells it is a folder
    std::string lookUpFails;   // its look-up fails for this reason (not found: it vanished)
    std::string content;       // what reading it gives
    std::string contentFails;  // reading it fails for this reason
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

    // A disk that makes every call wait, so every reader of a walk works; false: one that never does.
    bool diskWaits = true;

    std::uint64_t WaitsOfThisThread() const override {
        static thread_local std::uint64_t waits = 0;
        return diskWaits ? ++waits : waits;
    }

    Result<std::unique_ptr<Folder>> OpenRoot(const std::filesystem::path&) override {
        if (!root.unreadable.empty()) return Status::Fail(StatusCode::Io, "Can't read the root: " + root.unreadable);
        return std::unique_ptr<Folder>(new Listed(root));
    }

private:
    class Part : public ListingPart {
    public:
        std::vector<const FakeNode*> nodes;
        std::vector<std::size_t> files;  // the look-ups: nodes not listed as folders
        std::vector<char> lookedUp;

        std::size_t Count() const override { return nodes.size(); }
        std::size_t LookUps() const override { return files.size(); }
        void LookUp(std::size_t from, std::size_t to) override {
            for (std::size_t k = from; k < to && k < files.size(); ++k) lookedUp[files[k]] = 1;
        }
        bool Entry(std::size_t i, FolderEntry& entry) const override {
            const FakeNode& n = *nodes[i];
            if ((!n.isFolder || n.typeUnknown) && !lookedUp[i]) std::abort();
            if (!n.lookUpFails.empty()) return false;
            entry = FolderEntry{n.name,    n.isFolder, n.size,  n.modified * 1000000000 + n.nanos,
                                n.ctimeNs, n.mode,     n.uid,   n.gid,
                                n.ino,     n.links,    n.target};
            return true;
        }
        std::string LookUpFailure(std::size_t i) const override {
            const std::string& reason = nodes[i]->lookUpFails;
            return reason == "No such file or directory" ? std::string() : reason;
        }
        std::size_t Bytes() const override { return nodes.size() * 64; }
    };

    class Content : public FileContent {
    public:
        explicit Content(std::string_view text) : text_(text) {}
        Result<std::size_t> Read(char* buffer, std::size_t size) override {
            const std::size_t n = std::min(size, text_.size() - at_);
            std::copy_n(text_.data() + at_, n, buffer);
            at_ += n;
            return n;
        }

    private:
        std::string_view text_;
        std::size_t at_ = 0;
    };

    class Listed : public Folder {
    public:
        static constexpr std::size_t kPartSize = 50;

        explicit Listed(const FakeNode& node) : node_(node) {}
        std::unique_ptr<ListingPart> NextPart() override {
            const bool breaks = !node_.breaksWith.empty() && node_.breaksAfter <= node_.children.size();
            const std::size_t end = breaks ? node_.breaksAfter : node_.children.size();
            if (next_ >= end) {
                if (breaks) brokenOff_ = node_.breaksWith;
                return nullptr;
            }
            auto part = std::make_unique<Part>();
            for (; next_ < end && part->nodes.size() < kPartSize; ++next_) {
                const FakeNode& n = node_.children[next_];
                if (!n.isFolder || n.typeUnknown) part->files.push_back(part->nodes.size());
                part->nodes.push_back(&n);
            }
            part->lookedUp.assign(part->nodes.size(), 0);
            return part;
        }
        const std::string& BrokenOff() const override { return brokenOff_; }
        Result<std::unique_ptr<FileContent>> OpenContent(std::string_view name) override {
            for (const FakeNode& n : node_.children) {
                if (n.name != name || n.isFolder) continue;
                if ((n.mode & 0170000) != 0100000)
                    return Status::Fail(StatusCode::Failed, "It is no longer a regular file");
                if (!n.contentFails.empty()) return Status::Fail(StatusCode::Io, n.contentFails);
                return std::unique_ptr<FileContent>(new Content(n.content));
            }
            return Status::Fail(StatusCode::NotFound, "No such file or directory");
        }
        Result<OpenedFolder> OpenSub(std::string_view name) override {
            for (const FakeNode& n : node_.children) {
                if (n.name != name || !n.isFolder) continue;
                if (n.failing) return Status::Fail(StatusCode::Io, "Too many open files");
                if (n.elsewhere) return OpenedFolder{nullptr, {}, true};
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
