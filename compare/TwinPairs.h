#pragma once
// Files of one folder whose names are equal but for case ("Makefile" and "makefile") share one
// stored name, so the merge meets them as a run on each side and must decide which old file is
// which new one. With real names on both sides, files pair by real name; rows that are identical
// (size and time) pair first, so re-creating one twin unchanged reports nothing; the rest pair in
// order. What stays unpaired is deleted or new.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <cstdint>

#include "store/FolderFiles.h"

namespace quorin {

// The files of one run, copied: the feed's texts don't live long enough for a whole run.
class FileRun {
public:
    void Clear() { size_ = 0; }
    void Add(const SnapshotFile& file);
    std::size_t size() const { return size_; }
    SnapshotFile operator[](std::size_t i) const;

private:
    struct Owned {
        std::string name, size, modified, realName;
        bool detailed = false;
        std::uint32_t mode = 0, uid = 0, gid = 0;
    };
    std::vector<Owned> files_;  // kept between runs for their buffers
    std::size_t size_ = 0;
};

struct TwinPairing {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;  // older index, newer index, by older
    std::vector<std::size_t> olderAlone, newerAlone;
};

// `older` and `newer` are the runs of one stored name.
TwinPairing PairTwins(const FileRun& older, const FileRun& newer);

}  // namespace quorin
