#pragma once
// lblStatus while a scan runs. The walk names a new folder thousands of times a second, and a
// label repainted that often spends more time shaping text than the walk spends reading the
// disk, so the label follows the newest text at the pace of the screen (FrameGate).
#include <QObject>
#include <QPointer>

#include <string>
#include <string_view>

#include "app/FrameGate.h"

class QLabel;

namespace quorin {

class StatusLine : public QObject {
public:
    explicit StatusLine(QLabel* label, std::chrono::milliseconds frame = FrameGate::kFrame);

    void Show(std::string_view text);
    // The label empty at once, and no text still to come.
    void Clear();

private:
    QPointer<QLabel> label_;
    std::string text_;
    FrameGate gate_;
};

}  // namespace quorin
