/*
 * Counts the engine's progress in plain fields and paints the two bars only through gate_, whose
 * show callback is setBars. Flush asks the gate to show, so painting is paced, and FlushNow paints
 * at once. Setting a maximum resets its value to zero, so each folder's file count starts afresh.
 */
#include "app/CompareProgressBars.h"
#include "platform/qt/VisibleString.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace quorin {

CompareProgressBars::CompareProgressBars(QProgressBar* total, QProgressBar* files, QLabel* progressLabel,
                                         std::chrono::milliseconds frame)
    : total_(total), files_(files), label_(progressLabel), gate_([this] { setBars(); }, frame) {}

void CompareProgressBars::SetTotalMaximum(int maximum) {
    totalMaximum_ = maximum;
    totalValue_ = 0;
}

void CompareProgressBars::AdvanceTotal(int steps) { totalValue_ += steps; }

void CompareProgressBars::StartFiles(int maximum) {
    filesMaximum_ = maximum;
    filesValue_ = 0;
}

void CompareProgressBars::AdvanceFiles(int steps) { filesValue_ += steps; }

void CompareProgressBars::SetProgressText(std::string_view text) {
    // The label is set directly, without pacing, and VisibleString turns the text into something
    // the label can display.
    if (label_) label_->setText(VisibleString(text));
}

void CompareProgressBars::Flush() { gate_.Changed(); }

void CompareProgressBars::FlushNow() { gate_.ShowNow(); }

void CompareProgressBars::setBars() {
    // A bar's value must lie within its range, and an empty folder list has a maximum of 0.
    if (total_) {
        total_->setMaximum(std::max(totalMaximum_, 0));
        // Nothing limits the counts, so they are clamped into the range; e.g. a maximum of -1
        // becomes 0, and a value of 3 then becomes 0.
        total_->setValue(std::clamp(totalValue_, 0, total_->maximum()));
    }
    if (files_) {
        files_->setMaximum(std::max(filesMaximum_, 0));
        files_->setValue(std::clamp(filesValue_, 0, files_->maximum()));
    }
}

}  // namespace quorin
