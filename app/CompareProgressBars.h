#pragma once
// The comparison's progress shown in the main window: pbarTotal (folders), pbarFiles (files of
// the folder in hand) and lblProgress. The engine reports every step; the bars are set only when
// the window gets control (Flush, at each yield), since a bar repaints itself as its value moves.
#include <QPointer>

#include "compare/CompareSinks.h"

class QLabel;
class QProgressBar;

namespace quorin {

class CompareProgressBars : public CompareProgress {
public:
    CompareProgressBars(QProgressBar* total, QProgressBar* files, QLabel* progressLabel);

    void SetTotalMaximum(int maximum) override;
    void AdvanceTotal(int steps) override;
    void StartFiles(int maximum) override;
    void AdvanceFiles(int steps) override;
    void SetProgressText(std::string_view text) override;

    // Puts the counted values on the bars.
    void Flush();

private:
    QPointer<QProgressBar> total_;
    QPointer<QProgressBar> files_;
    QPointer<QLabel> label_;
    int totalMaximum_ = 0, totalValue_ = 0;
    int filesMaximum_ = 0, filesValue_ = 0;
};

}  // namespace quorin
