#pragma once
// One running instance per user: a lock file in $XDG_RUNTIME_DIR (or the temp folder).
#include <QLockFile>
#include <QString>

#include <memory>

namespace quorin {

class SingleInstance {
public:
    // lockFolder empty: $XDG_RUNTIME_DIR, else the temp folder.
    explicit SingleInstance(const QString& lockFolder = {});
    // True when this process holds the lock; false when another instance runs.
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

}  // namespace quorin
