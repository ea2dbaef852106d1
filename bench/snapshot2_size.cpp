// What a SnapShot of format 2 costs on disk: walks TREE in the walk's order (folders by their
// paths compared name by name as bytes), writes every folder and file with all its facts through
// SnapshotWriter2 to OUT, prints the files, folders, bytes of OUT and bytes per file, then reads
// OUT back whole with its checks and digest. Times nothing: the scan benchmarks do that once the
// scan writes this format.
//
//   quorin-snapshot2-size TREE OUT
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "store/SnapshotReader.h"
#include "store/SnapshotWriter2.h"

namespace {

struct Entry {
    std::string name;
    struct stat st;
    std::string target;
};

bool isDots(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

long long files = 0, folders = 0;

// One folder: its row, its files in listing order, then its subfolders in byte order.
bool walk(quorin::SnapshotWriter2& writer, int fd, const std::string& rel) {
    const std::int64_t id = writer.AddFolder(rel);
    if (id == 0) return false;
    ++folders;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return true;
    }
    std::vector<Entry> subs;
    while (const dirent* d = ::readdir(dir)) {
        if (isDots(d->d_name)) continue;
        Entry e{d->d_name, {}, {}};
        if (::fstatat(::dirfd(dir), d->d_name, &e.st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(e.st.st_mode)) {
            subs.push_back(std::move(e));
            continue;
        }
        quorin::FileFacts f;
        f.name = e.name;
        f.size = e.st.st_size;
        f.mtimeNs = std::int64_t(e.st.st_mtim.tv_sec) * 1'000'000'000 + e.st.st_mtim.tv_nsec;
        f.ctimeNs = std::int64_t(e.st.st_ctim.tv_sec) * 1'000'000'000 + e.st.st_ctim.tv_nsec;
        f.mode = e.st.st_mode;
        f.uid = e.st.st_uid;
        f.gid = e.st.st_gid;
        f.ino = e.st.st_ino;
        f.links = e.st.st_nlink;
        if (S_ISLNK(e.st.st_mode)) {
            char buffer[4096];
            const ssize_t n = ::readlinkat(::dirfd(dir), d->d_name, buffer, sizeof buffer);
            e.target.assign(buffer, n > 0 ? std::size_t(n) : 0);
            f.target = e.target;
        }
        if (!writer.AddFile(id, f)) return false;
        ++files;
    }
    std::sort(subs.begin(), subs.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (const Entry& sub : subs) {
        const int subFd = ::openat(::dirfd(dir), sub.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (subFd < 0) continue;
        if (!walk(writer, subFd, rel.empty() ? sub.name : rel + "/" + sub.name)) return false;
    }
    ::closedir(dir);
    return true;
}

// Every row through the reader, as a comparison would read them.
int readBack(const std::filesystem::path& out) {
    auto reader = quorin::SnapshotReader::Open(out, "bench", quorin::kSnapshotFormat2);
    if (!reader) {
        std::fprintf(stderr, "%s\n", reader.message().c_str());
        return 1;
    }
    auto pass = (*reader)->RealFacts();
    quorin::Status read = pass ? quorin::Status::Ok() : pass.status();
    quorin::FolderFacts folder;
    quorin::FileFactsChunk chunk;
    long long seen = 0;
    while (read) {
        quorin::Result<bool> next = (*pass)->NextFolder(folder);
        if (!next || !*next) {
            read = next ? (*reader)->CheckDigest() : next.status();
            break;
        }
        do {
            read = (*pass)->ReadFiles(chunk, 4096);
            seen += static_cast<long long>(chunk.size());
        } while (read && !chunk.empty());
    }
    if (!read) {
        std::fprintf(stderr, "%s\n", read.message().c_str());
        return 1;
    }
    std::printf("read back: %lld files, digest matches\n", seen);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TREE OUT\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::filesystem::remove(out);
    auto writer = quorin::SnapshotWriter2::Create(out, 'C', argv[1]);
    if (!writer) {
        std::fprintf(stderr, "%s\n", writer.message().c_str());
        return 1;
    }
    const int root = ::open(argv[1], O_RDONLY | O_DIRECTORY);
    if (root < 0 || !walk(**writer, root, "")) std::fprintf(stderr, "the walk or the writer failed\n");
    if (quorin::Status done = (*writer)->Finish(quorin::MadeRecord{0, "UTC", "bench"}); !done) {
        std::fprintf(stderr, "%s\n", done.message().c_str());
        return 1;
    }
    const auto bytes = std::filesystem::file_size(out);
    std::printf("%lld files, %lld folders, %llu bytes, %.1f bytes per file\n", files, folders,
                static_cast<unsigned long long>(bytes), files ? double(bytes) / double(files) : 0.0);
    return readBack(out);
}
