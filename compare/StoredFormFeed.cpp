/*
 * Feeds one SnapShot's rows to the merge a folder at a time. FolderCount or the first Next opens
 * the stored-form rows, and each Next loads a whole folder and resets the file cursor. CheckDigest
 * reads all the real facts before the reader checks the digest.
 */
#include "compare/StoredFormFeed.h"

#include "compare/FactsFeed.h"
#include "store/FactsPass.h"

namespace quorin {

StoredFormFeed::StoredFormFeed(OpenedSnapshot& snapshot) : reader_(snapshot.Rows()), records_(RecordsOf(snapshot)) {}

Result<std::int64_t> StoredFormFeed::FolderCount() {
    auto started = reader_.StoredForm();
    if (!started) return started.status();
    rows_ = *started;
    return rows_->FolderCount();
}

Status StoredFormFeed::Next() {
    // Next may come before FolderCount, so it opens the rows itself when needed.
    if (!rows_) {
        auto started = reader_.StoredForm();
        if (!started) return started.status();
        rows_ = *started;
    }
    index_ = 0;
    if (rows_->AtEnd()) {
        atEnd_ = true;
        files_.Clear();
        return Status::Ok();
    }
    return rows_->Read(folder_, files_, rel_);
}

// The stored form reads no digest: one pass over the real facts reads every row of them.
Status StoredFormFeed::CheckDigest() {
    auto pass = reader_.RealFacts();
    if (!pass) return pass.status();
    FolderFacts folder;
    for (;;) {
        auto more = (*pass)->NextFolder(folder);
        if (!more) return more.status();
        if (!*more) break;
    }
    return reader_.CheckDigest();
}

}  // namespace quorin
