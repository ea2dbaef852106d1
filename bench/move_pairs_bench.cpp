// What finding moves costs a comparison result: writes ROWS deleted and ROWS new files through
// ResultWriter (every row with an identity, as two SnapShots of format 2 give them), a third of them
// one file moved by its inode, a sixth copied by fingerprint, a sixth hard-linked and the rest
// unrelated, then times ResultWriter::PairMoves and Finish against the inserts and prints the
// moves found. The file goes to OUT and is deleted at the end.
//
//   quorin-move-pairs-bench OUT [ROWS]    (ROWS per table, default 500000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "store/ResultDatabase.h"

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorin-move-pairs-bench OUT [ROWS]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const long long rows = argc > 2 ? std::atoll(argv[2]) : 500000;
    auto writer = quorin::ResultWriter::Create(out);
    if (!writer) {
        std::fprintf(stderr, "%s\n", writer.message().c_str());
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    std::string put, name, real, print(32, '\0');
    for (int side = 0; side < 2; ++side) {
        const auto table = side == 0 ? quorin::ResultTable::Deleted : quorin::ResultTable::New;
        for (long long i = 0; i < rows; ++i) {
            // Folders of 50 files; the new side lies under another top folder.
            put = std::string(side == 0 ? "C:\\OLD\\" : "C:\\NEW\\") + std::to_string(i / 50) + "\\";
            name = "FILE" + std::to_string(i) + ".DAT";
            real = "/" + std::string(side == 0 ? "old/" : "new/") + std::to_string(i / 50) + "/file" +
                   std::to_string(i) + ".dat";
            quorin::ResultIdentity identity{
                .ino = 0, .size = 1000 + i % 977, .mtimeNs = 1'700'000'000'000'000'000 + i, .links = 1};
            switch (i % 6) {
                case 0:
                case 1:  // moved: the same inode on both sides
                    identity.ino = i + 1;
                    break;
                case 2:  // copied, then the original deleted: a new inode, the same content
                    identity.ino = side == 0 ? i + 1 : rows + i + 1;
                    std::snprintf(print.data(), print.size(), "%031lld", i);
                    identity.sha256 = print;
                    break;
                case 3:  // hard-linked: never a move by its inode
                    identity.ino = i + 1;
                    identity.links = 2;
                    break;
                default:  // unrelated files
                    identity.ino = side == 0 ? i + 1 : rows + i + 1;
                    break;
            }
            if (quorin::Status added = (*writer)->Add(table, put, name, identity.size, real, &identity); !added) {
                std::fprintf(stderr, "%s\n", added.message().c_str());
                return 1;
            }
        }
    }
    const double inserted = seconds(started);
    const auto pairing = std::chrono::steady_clock::now();
    if (quorin::Status paired = (*writer)->PairMoves(); !paired) {
        std::fprintf(stderr, "%s\n", paired.message().c_str());
        return 1;
    }
    const double paired = seconds(pairing);
    const auto finishing = std::chrono::steady_clock::now();
    if (quorin::Status finished = (*writer)->Finish(); !finished) {
        std::fprintf(stderr, "%s\n", finished.message().c_str());
        return 1;
    }
    const double finished = seconds(finishing);
    long long moves = 0;
    {
        auto reader = quorin::ResultReader::Open(out);
        if (!reader) {
            std::fprintf(stderr, "%s\n", reader.message().c_str());
            return 1;
        }
        (void)(*reader)->ForEachMove([&](const quorin::ResultMove&) { return ++moves, true; });
    }
    const auto bytes = std::filesystem::file_size(out);
    (void)quorin::DeleteResultFile(out);
    std::printf("rows %lld + %lld, inserts %.3f s, pairing %.3f s, finish %.3f s, moves %lld, file %llu bytes\n", rows,
                rows, inserted, paired, finished, moves, static_cast<unsigned long long>(bytes));
    return 0;
}
