#pragma once
#include <filesystem>
#include <vector>

#include "platform/qt/FolderNotifier.h"

namespace quorin {

// Test double: records the roots it is asked to watch, and signals a change when told so.
class FakeFolderNotifier : public FolderNotifier {
public:
    using FolderNotifier::FolderNotifier;
    void Watch(const std::filesystem::path& root) override { roots.push_back(root); }
    void Signal() { Q_EMIT FolderChanged(); }

    std::vector<std::filesystem::path> roots;
};

}  // namespace quorin
