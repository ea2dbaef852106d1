#pragma once
// How far a scan has come, for its progress: the files the drives' latest SnapShots recorded are
// what the walk will probably meet again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/SnapshotStore.h"

namespace quorin {

// The files of the latest SnapShot of each drive ("C:"), summed; none when a drive has no SnapShot
// yet or its latest can't be read, since a part of the drives would make a wrong estimate.
std::optional<std::uint64_t> ExpectedFiles(const SnapshotStore& store, const std::vector<std::string>& driveNames);

}  // namespace quorin
