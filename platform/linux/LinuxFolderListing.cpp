#include "platform/linux/LinuxFolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/FolderIdentity.h"
#include "platform/linux/UniqueFd.h"

namespace quorin {

namespace {

constexpr std::size_t kListingBuffer = 32 * 1024;
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

using Descriptor = UniqueFd;

// Out of descriptors or memory: passing the folder over would lose its files without a word.
bool outOfResources(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

Status resourceFailure(std::string_view name) {
    const int error = errno;
    return Status::Fail(CodeOfErrno(error), "Can't open folder " + std::string(name) + ": " + std::strerror(error));
}

std::string reasonOf(int error) { return std::strerror(error); }

// A name that is no longer a folder (replaced by a file or a link since the listing) is passed
// over like any file that vanished; every other refusal is a folder the walk could not read.
bool notAFolder(int error) { return error == ENOTDIR || error == ELOOP; }

// A regular file's content through its own descriptor.
class LinuxContent final : public FileContent {
public:
    explicit LinuxContent(Descriptor fd) : fd_(std::move(fd)) {}
    Result<std::size_t> Read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_.get(), buffer, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno == EINTR) continue;
            return Status::Fail(CodeOfErrno(errno), reasonOf(errno));
        }
    }

private:
    Descriptor fd_;
};

// Never through a link (O_NOFOLLOW), never taking a terminal, and never waiting on a FIFO that
// replaced the file since its look-up (O_NONBLOCK): the type is checked on the opened file.
constexpr int kContentFlags = O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

Result<std::unique_ptr<FileContent>> openContent(int folder, const std::string& name) {
    Descriptor fd(::openat(folder, name.c_str(), kContentFlags));
    if (!fd.valid()) {
        const int error = errno;
        // A link in the file's place since its look-up: O_NOFOLLOW refuses it with ELOOP.
        if (error == ELOOP) return Status::Fail(StatusCode::Failed, "It is no longer a regular file");
        return Status::Fail(CodeOfErrno(error), reasonOf(error));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Status::Fail(CodeOfErrno(errno), reasonOf(errno));
    if (!S_ISREG(st.st_mode)) return Status::Fail(StatusCode::Failed, "It is no longer a regular file");
    (void)::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::unique_ptr<FileContent>(new LinuxContent(std::move(fd)));
}

bool isDots(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

std::int64_t Nanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + static_cast<std::int64_t>(t.tv_nsec);
}

// A link's target, or "" when it can't be read (it vanished or was replaced since the stat): the
// entry is kept, as its other facts are known. `size` is the length the stat gave.
void ReadTarget(int folder, const char* name, std::size_t size, std::string& target) {
    std::size_t room = size + 1 < 64 ? 64 : size + 1;
    for (;;) {
        target.resize(room);
        const ssize_t n = ::readlinkat(folder, name, target.data(), room);
        if (n < 0) {
            target.clear();
            return;
        }
        if (static_cast<std::size_t>(n) < room) {
            target.resize(static_cast<std::size_t>(n));
            return;
        }
        room *= 2;  // grew since the stat
    }
}

// Stats an entry the listing did not give as a folder: 0, or the error. Only ENOENT means it
// vanished; any other error (a folder that can be listed but not searched, an I/O error) leaves
// the entry unknown, and taking it as gone would report a deletion that never happened.
int describe(int folder, const char* name, FolderEntry& entry, std::string& target) {
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    entry.isFolder = S_ISDIR(st.st_mode);  // file systems that don't fill in the type (DT_UNKNOWN)
    entry.size = static_cast<std::uint64_t>(st.st_size);
    entry.mtimeNs = Nanoseconds(st.st_mtim);
    entry.ctimeNs = Nanoseconds(st.st_ctim);
    entry.mode = st.st_mode;
    entry.uid = st.st_uid;
    entry.gid = st.st_gid;
    entry.ino = st.st_ino;
    entry.links = st.st_nlink;
    if (S_ISLNK(st.st_mode)) ReadTarget(folder, name, static_cast<std::size_t>(st.st_size), target);
    return 0;
}

// The entries of one listing buffer. Their names are copied out, so the buffer serves the next
// read; the look-ups go through the folder's descriptor, which outlives the part.
class LinuxPart final : public ListingPart {
public:
    LinuxPart(int folder, const char* buffer, ssize_t n) : folder_(folder) {
        // Sized once: growing them entry by entry was a good part of listing a small folder.
        std::size_t entries = 0;
        for (ssize_t at = 0; at < n; at += reinterpret_cast<const dirent64*>(buffer + at)->d_reclen) ++entries;
        items_.reserve(entries);
        order_.reserve(entries);
        names_.reserve(static_cast<std::size_t>(n) - entries * offsetof(dirent64, d_name));
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
            at += d->d_reclen;
            if (isDots(d->d_name)) continue;
            Item item;
            item.name = static_cast<std::uint32_t>(names_.size());
            item.size = static_cast<std::uint32_t>(std::strlen(d->d_name));
            item.inode = d->d_ino;
            if (d->d_type == DT_DIR) {
                item.present = true;
                item.entry.isFolder = true;
            } else {
                order_.push_back(static_cast<std::uint32_t>(items_.size()));
            }
            names_.append(d->d_name, item.size + 1);  // with its NUL, for the look-up
            items_.push_back(item);
        }
        // Looked up in the order of their inodes: inodes made together lie together on the disk,
        // while the listing's order is a hash of the names, so a folder whose inodes are not in
        // memory is read in a few sweeps instead of a seek per file.
        std::sort(order_.begin(), order_.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return items_[a].inode < items_[b].inode; });
    }

    std::size_t Count() const override { return items_.size(); }
    std::size_t LookUps() const override { return order_.size(); }

    void LookUp(std::size_t from, std::size_t to) override {
        for (std::size_t k = from; k < to && k < order_.size(); ++k) {
            Item& item = items_[order_[k]];
            const int error = describe(folder_, names_.c_str() + item.name, item.entry, item.target);
            item.present = error == 0;
            item.error = error == ENOENT ? 0 : error;
        }
    }

    // Looks up every entry now; the part then needs no look-ups.
    void LookUpAll() {
        LookUp(0, order_.size());
        order_.clear();
    }

    bool Entry(std::size_t i, FolderEntry& entry) const override {
        const Item& item = items_[i];
        if (!item.present) return false;
        entry = item.entry;
        entry.name = std::string_view(names_.data() + item.name, item.size);
        entry.target = item.target;
        return true;
    }

    std::string LookUpFailure(std::size_t i) const override {
        const int error = items_[i].error;
        return error == 0 ? std::string() : reasonOf(error);
    }

    std::size_t Bytes() const override {
        return sizeof(*this) + names_.capacity() + items_.capacity() * sizeof(Item) +
               order_.capacity() * sizeof(std::uint32_t);
    }

private:
    struct Item {
        std::uint32_t name = 0, size = 0;  // in names_
        bool present = false;              // false: vanished before its look-up, or not looked up
        int error = 0;                     // why the look-up failed, when not for a vanished entry
        ino_t inode = 0;
        FolderEntry entry;
        std::string target;  // a link's
    };

    int folder_;
    std::string names_;
    std::vector<Item> items_;
    std::vector<std::uint32_t> order_;  // the items to look up, in inode order
};

struct Walk {
    MountIds ids;
    std::uint64_t mount;  // of the root: the walk stays on it
    int heldLevels;
    // Deep folders hand their descriptor down to the folder opened last and reach it again
    // through their ancestors: their openings take turns.
    mutable std::mutex deep;
};

class LinuxFolder final : public Folder {
public:
    // A held folder keeps its descriptor and lists through it.
    LinuxFolder(std::shared_ptr<const Walk> walk, LinuxFolder* parent, int depth, Descriptor fd, FolderIdentity id)
        : walk_(std::move(walk)), parent_(parent), depth_(depth), fd_(std::move(fd)), id_(id) {}

    // A deep folder is read whole when opened, and gives up its descriptor once it opens a
    // subfolder of its own, so a long chain of folders holds few descriptors and costs one open
    // per folder.
    LinuxFolder(std::shared_ptr<const Walk> walk, LinuxFolder* parent, int depth, Descriptor fd, FolderIdentity id,
                std::string_view name)
        : walk_(std::move(walk)),
          parent_(parent),
          depth_(depth),
          fd_(std::move(fd)),
          id_(id),
          whole_(true),
          name_(name) {
        readWhole();
    }

    std::unique_ptr<ListingPart> NextPart() override {
        if (whole_) {
            if (parts_.empty()) return nullptr;
            std::unique_ptr<ListingPart> part = std::move(parts_.front());
            parts_.pop_front();
            return part;
        }
        return readPart();
    }

    const std::string& BrokenOff() const override { return brokenOff_; }

    Result<OpenedFolder> OpenSub(std::string_view name) override {
        std::unique_lock<std::mutex> turn;
        if (whole_) turn = std::unique_lock(walk_->deep);
        const std::string nameText(name);
        Descriptor reopened;
        int folder = fd_.get();
        if (!fd_.valid()) {
            OpenedFolder passed;
            Result<Descriptor> again = reopen(passed.unread);
            if (!again) return again.status();
            if (!again->valid()) return passed;
            reopened = std::move(*again);
            folder = reopened.get();
        }
        Descriptor child(::openat(folder, nameText.c_str(), kOpenFlags));
        if (!child.valid()) {
            const int error = errno;
            if (outOfResources(error)) return resourceFailure(name);
            if (notAFolder(error)) return OpenedFolder{};
            return OpenedFolder{nullptr, reasonOf(error)};
        }
        FolderIdentity id;
        if (!IdentifyFolder(child.get(), walk_->ids, id)) return OpenedFolder{nullptr, reasonOf(errno)};
        if (id.mount != walk_->mount) return OpenedFolder{nullptr, {}, true};  // a drive of its own, or a bind mount
        if (depth_ + 1 < walk_->heldLevels)
            return OpenedFolder{
                std::unique_ptr<Folder>(new LinuxFolder(walk_, this, depth_ + 1, std::move(child), id))};
        if (whole_) {
            fd_.reset();  // reached again through its ancestors from now on
            turn.unlock();
        }
        return OpenedFolder{
            std::unique_ptr<Folder>(new LinuxFolder(walk_, this, depth_ + 1, std::move(child), id, name))};
    }

    Result<std::unique_ptr<FileContent>> OpenContent(std::string_view name) override {
        // A deep folder gives up its descriptor when it opens a subfolder: taken in turn with that.
        std::unique_lock<std::mutex> turn;
        if (whole_) turn = std::unique_lock(walk_->deep);
        const std::string nameText(name);
        if (fd_.valid()) return openContent(fd_.get(), nameText);
        std::string unread;
        Result<Descriptor> again = reopen(unread);
        if (!again) return again.status();
        if (!again->valid())
            return Status::Fail(StatusCode::NotFound, unread.empty() ? std::string("The folder is gone") : unread);
        return openContent(again->get(), nameText);
    }

private:
    // The next buffer's entries, not looked up; null at the end of the listing. The buffer is
    // held only while the listing is read, not while the folder waits to be read.
    std::unique_ptr<LinuxPart> readPart() {
        if (ended_) return nullptr;
        // A part keeps nothing of the buffer, so each thread reuses one of its own.
        thread_local const std::unique_ptr<char[]> buffer(new char[kListingBuffer]);
        for (;;) {
            const ssize_t n = ::getdents64(fd_.get(), buffer.get(), kListingBuffer);
            if (n <= 0) {
                if (n < 0) brokenOff_ = reasonOf(errno);
                ended_ = true;
                return nullptr;
            }
            auto part = std::make_unique<LinuxPart>(fd_.get(), buffer.get(), n);
            if (part->Count() > 0) return part;
        }
    }

    // Deep folders are read and looked up whole while their descriptor is at hand.
    void readWhole() {
        while (std::unique_ptr<LinuxPart> part = readPart()) {
            part->LookUpAll();
            parts_.push_back(std::move(part));
        }
    }

    // A deep folder's descriptor again, reached by name from the nearest ancestor that kept its
    // own. An invalid descriptor means the folder is gone, was replaced or lies on another mount
    // now; `unread` then says why, unless it is to be passed over silently.
    Result<Descriptor> reopen(std::string& unread) const {
        std::vector<const LinuxFolder*> chain;
        const LinuxFolder* anchor = this;
        while (!anchor->fd_.valid()) {
            chain.push_back(anchor);
            anchor = anchor->parent_;
        }
        Descriptor current;
        int at = anchor->fd_.get();
        std::reverse(chain.begin(), chain.end());
        for (const LinuxFolder* folder : chain) {
            Descriptor next(::openat(at, folder->name_.c_str(), kOpenFlags));
            if (!next.valid()) {
                const int error = errno;
                if (outOfResources(error)) return resourceFailure(folder->name_);
                if (!notAFolder(error)) unread = reasonOf(error);
                return Descriptor();
            }
            FolderIdentity id;
            if (!IdentifyFolder(next.get(), walk_->ids, id)) {
                unread = reasonOf(errno);
                return Descriptor();
            }
            if (id.mount != walk_->mount) return Descriptor();
            if (id.inode != folder->id_.inode || id.device != folder->id_.device) {
                unread = "The folder was replaced during the scan";
                return Descriptor();
            }
            current = std::move(next);
            at = current.get();
        }
        return current;
    }

    std::shared_ptr<const Walk> walk_;
    LinuxFolder* parent_;  // outlives this folder: the walk closes folders deepest first
    int depth_;
    Descriptor fd_;
    FolderIdentity id_;
    bool whole_ = false;
    std::string brokenOff_;

    bool ended_ = false;

    std::string name_;                                // deep folders: own name, to be reached again
    std::deque<std::unique_ptr<ListingPart>> parts_;  // deep folders: the listing, looked up
};

}  // namespace

Result<std::unique_ptr<Folder>> LinuxFolderListing::OpenRoot(const std::filesystem::path& root) {
    Descriptor fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return Status::Fail(CodeOfErrno(errno), "Can't read " + root.string() + ": " + std::strerror(errno));
    const MountIds ids = ChooseMountIds(fd.get(), mountIds_);
    FolderIdentity id;
    if (!IdentifyFolder(fd.get(), ids, id))
        return Status::Fail(CodeOfErrno(errno), "Can't read " + root.string() + ": " + std::strerror(errno));
    auto walk = std::make_shared<Walk>();
    walk->ids = ids;
    walk->mount = id.mount;
    walk->heldLevels = heldLevels_;
    return std::unique_ptr<Folder>(new LinuxFolder(std::move(walk), nullptr, 0, std::move(fd), id));
}

std::uint64_t LinuxFolderListing::WaitsOfThisThread() const {
    struct rusage usage {};
    if (::getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
    return static_cast<std::uint64_t>(usage.ru_nvcsw);
}

}  // namespace quorin
