/*
 * Reads SnapShot files back into plain values so the tests can compare them. ReadRows opens the
 * file with SnapshotReader: for format 2 it goes through ReadFacts2 and rebuilds the texts format
 * 1 would hold (name through AppendUpperAscii, size as decimal text, local time text); otherwise
 * it reads the Spisok table ordered by Num. ReadFacts2 takes folders one by one from the facts
 * pass, pulls each folder's files in chunks of up to 100, then checks the digest, throwing
 * std::runtime_error on any failure. Facts2::find and ReadRows reach a file's folder at index Id
 * minus one, so folder Ids must run 1, 2, 3 in stored order.
 */
#pragma once
// Reads a SnapShot back for the tests: the rows of format 1 in Num order, or every fact of format 2.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/Collation.h"
#include "store/DatabaseFormat.h"
#include "store/FactsPass.h"
#include "store/SnapshotReader.h"

namespace quorin::test {

struct Row {
    std::string put, name, size, modified;
    bool operator==(const Row&) const = default;
};

// Each row's full path (folder text and name), in row order or sorted.
inline std::vector<std::string> FullNames(const std::vector<Row>& rows, bool sorted = false) {
    std::vector<std::string> out;
    for (const Row& r : rows) out.push_back(r.put + r.name);
    // The sort compares std::string bytes, so upper-case names come before lower-case ones.
    if (sorted) std::sort(out.begin(), out.end());
    return out;
}

// Every row of a SnapShot of format 2, read as the comparison reads it, digest checked.
struct Facts2 {
    struct File {
        std::int64_t folder = 0;
        std::string name;
        std::int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
        std::uint32_t mode = 0, uid = 0, gid = 0;
        std::uint64_t ino = 0, links = 0;
        std::optional<std::string> target;
        std::optional<std::string> sha256;
    };
    MadeRecord made;
    std::vector<FolderFacts> folders;  // in Id order
    std::vector<File> files;           // in walk order
    std::vector<UnreadFolder2> unread;
    std::vector<std::string> excluded;
    std::vector<std::string> fingerprinted;
    std::vector<UnhashedFile> unhashed;

    // A linear search that returns the first file matching both name and folder path, or nullptr;
    // at() throws if a file's folder Id has no folder.
    const File* find(std::string_view rel, std::string_view name) const {
        for (const File& f : files)
            if (f.name == name && folders.at(static_cast<std::size_t>(f.folder - 1)).rel == rel) return &f;
        return nullptr;
    }
};

inline Facts2 ReadFacts2(const std::filesystem::path& file) {
    const auto fail = [](const Status& s) { throw std::runtime_error(s.message()); };
    // Opened asking for format 2; a file that opens but reports another version is rejected just
    // below.
    auto reader = SnapshotReader::Open(file, "test", kSnapshotFormat2);
    if (!reader) fail(reader.status());
    if ((*reader)->FormatVersion() != kSnapshotFormat2) throw std::runtime_error("not of format 2");
    auto pass = (*reader)->RealFacts();
    if (!pass) fail(pass.status());
    Facts2 out;
    out.made = *(*reader)->Made();
    out.unread = (*reader)->Unread2();
    out.excluded = (*reader)->Excluded();
    out.fingerprinted = (*reader)->Fingerprinted();
    out.unhashed = (*reader)->Unhashed();
    FolderFacts folder;
    FileFactsChunk chunk;
    // NextFolder fills folder and returns false once no folder is left; a failed read throws at
    // once.
    for (;;) {
        Result<bool> next = (*pass)->NextFolder(folder);
        if (!next) fail(next.status());
        if (!*next) break;
        out.folders.push_back(folder);
        // Runs at least once per folder, so a folder without files still costs one ReadFiles call;
        // the folder is done at the first empty chunk.
        do {
            if (Status read = (*pass)->ReadFiles(chunk, 100); !read) fail(read);
            for (std::size_t i = 0; i < chunk.size(); ++i) {
                const FileFacts f = chunk[i];
                Facts2::File& row = out.files.emplace_back();
                row.folder = folder.id;
                row.name = f.name;
                row.size = f.size;
                row.mtimeNs = f.mtimeNs;
                row.ctimeNs = f.ctimeNs;
                row.mode = f.mode;
                row.uid = f.uid;
                row.gid = f.gid;
                row.ino = f.ino;
                row.links = f.links;
                // Target and digest text are copied into owned strings, since chunk is the same
                // object handed to every ReadFiles call.
                if (f.target) row.target = std::string(*f.target);
                if (f.sha256) row.sha256 = std::string(*f.sha256);
            }
        } while (!chunk.empty());
    }
    // The digest is checked only after every folder and file has been read.
    if (Status digest = (*reader)->CheckDigest(); !digest) fail(digest);
    return out;
}

// A moment as a scan of format 1 writes it in this machine's zone.
inline std::string LocalTimeText(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // localtime_r uses this machine's zone, so the text changes with TZ; the format gives 19
    // characters, for example 12/06/2006 04:26:40.
    localtime_r(&t, &tm);
    char b[64];
    std::strftime(b, sizeof b, "%d/%m/%Y %H:%M:%S", &tm);
    return b;
}

// The rows as format 1 holds them, in row order; a SnapShot of format 2 gives the texts format 1
// would have written, in walk order.
inline std::vector<Row> ReadRows(const std::filesystem::path& file) {
    std::vector<Row> rows;
    {
        auto reader = SnapshotReader::Open(file, "test", kSnapshotFormat2);
        if (!reader) throw std::runtime_error(reader.message());
        if ((*reader)->FormatVersion() == kSnapshotFormat2) {
            const Facts2 facts = ReadFacts2(file);
            for (const Facts2::File& f : facts.files) {
                std::string name;
                AppendUpperAscii(name, f.name);
                // Floors toward earlier times: mtimeNs -1500000000 gives -1 with remainder
                // -500000000, so seconds becomes -2.
                std::int64_t seconds = f.mtimeNs / 1000000000;
                if (f.mtimeNs % 1000000000 < 0) --seconds;
                rows.push_back({facts.folders.at(static_cast<std::size_t>(f.folder - 1)).put, name,
                                std::to_string(f.size), LocalTimeText(seconds)});
            }
            return rows;
        }
    }
    auto db = OpenOurDatabase(file, kSnapshotAppId, "SnapShot");
    if (!db) throw std::runtime_error(db.message());
    // Num order is the order the rows were added.
    auto s = db->prepare("SELECT Put,FileName,FileSize,FileLastModified FROM Spisok ORDER BY Num;");
    while (s.step())
        rows.push_back(
            {std::string(s.text(0)), std::string(s.text(1)), std::string(s.text(2)), std::string(s.text(3))});
    return rows;
}

// Files of a drive folder with the given extension.
inline std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder, const char* ext) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // The error_code form makes a missing folder give an empty list instead of throwing, which the
    // tests that expect no drive folder rely on.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ext) out.push_back(it->path());
    return out;
}

}  // namespace quorin::test
