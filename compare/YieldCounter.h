#pragma once
// The comparison lets the window work every so many steps rather than on every row: it stays
// responsive and stoppable without paying for a yield per file.
#include "store/Work.h"

namespace quorin {

class YieldCounter {
public:
    YieldCounter(const WorkContext& work, int every) : work_(work), every_(every) {}

    // Counts one step; at every `every`-th it yields and counts afresh. False when the stop flag is
    // set after that yield.
    bool Step() {
        if (++count_ < every_) return true;
        count_ = 0;
        work_.doYield();
        return !work_.stopRequested();
    }

private:
    const WorkContext& work_;
    int every_;
    int count_ = 0;
};

}  // namespace quorin
