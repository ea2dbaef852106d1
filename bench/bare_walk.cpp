// The least a walker of this machine pays for a tree: THREADS threads open, list and stat every
// folder, in whatever order frees a thread soonest, with no order kept, nothing written and no
// bound on what is queued. Like the scan and `find -xdev` it stays on the tree's file system. No SnapShot can be taken
// faster; scan_bench.sh runs it beside the scan so the two can be told apart: what the walk costs, and what the
// SnapShot adds.
//
//   quorin-bare-walk TREE [THREADS]      (default 4; prints the number of files)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kBuffer = 32 * 1024;

bool isDots(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

// Folders waiting to be read, last in first out; the walk ends when none waits and none is read.
class Queue {
public:
    explicit Queue(std::string root) { folders_.push_back(std::move(root)); }

    bool take(std::string& folder) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !folders_.empty() || busy_ == 0; });
        if (folders_.empty()) return false;
        folder = std::move(folders_.back());
        folders_.pop_back();
        ++busy_;
        return true;
    }

    void done(std::vector<std::string>& found) {
        {
            std::lock_guard lock(mutex_);
            for (std::string& f : found) folders_.push_back(std::move(f));
            --busy_;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> folders_;
    int busy_ = 0;
};

// Lists one folder and stats its entries in inode order, as the scan does; subfolders on
// another device are left out.
long readFolder(const std::string& path, dev_t device, char* buffer, std::vector<std::string>& found) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat own {};
    if (::fstat(fd, &own) != 0 || own.st_dev != device) {
        ::close(fd);
        return 0;
    }
    long files = 0;
    std::vector<std::pair<ino_t, const char*>> entries;
    for (;;) {
        const ssize_t n = ::getdents64(fd, buffer, kBuffer);
        if (n <= 0) break;
        entries.clear();
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
            at += d->d_reclen;
            if (isDots(d->d_name)) continue;
            if (d->d_type == DT_DIR)
                found.push_back(path + "/" + d->d_name);
            else
                entries.emplace_back(d->d_ino, d->d_name);
        }
        std::sort(entries.begin(), entries.end());
        struct stat st {};
        for (const auto& e : entries) {
            if (::fstatat(fd, e.second, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(st.st_mode))  // listed without its type
                found.push_back(path + "/" + e.second);
            else
                ++files;
        }
    }
    ::close(fd);
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s TREE [THREADS]\n", argv[0]);
        return 2;
    }
    const int threads = argc == 3 ? std::max(1, std::atoi(argv[2])) : 4;
    struct stat root {};
    if (::stat(argv[1], &root) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    Queue queue(argv[1]);
    std::atomic<long> files{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            std::unique_ptr<char[]> buffer(new char[kBuffer]);
            std::string folder;
            std::vector<std::string> found;
            while (queue.take(folder)) {
                found.clear();
                files += readFolder(folder, root.st_dev, buffer.get(), found);
                queue.done(found);
            }
        });
    for (std::thread& t : pool) t.join();
    std::printf("%ld files\n", files.load());
    return 0;
}
