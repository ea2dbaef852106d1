#pragma once
// lblStatus while a scan runs. The walk names a new folder thousands of times a second, and a
// label repainted that often spends more time shaping text than the walk spends reading the
// disk. The line puts a text on the label at once when the label has not changed for one frame
// of the screen; otherwise it keeps only the newest text and puts it there when the frame is
// over, during a later yield. What the user can see is the same; the label is not.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <string>
#include <string_view>

class QLabel;

namespace quorin {

class StatusLine : public QObject {
public:
    // One frame of a 60 Hz screen: changes faster than that can't be seen.
    static constexpr std::chrono::milliseconds kFrame{16};

    explicit StatusLine(QLabel* label, std::chrono::milliseconds frame = kFrame);

    void Show(std::string_view text);
    // The label empty at once, and nothing still to come.
    void Clear();

private:
    void Apply(std::string_view text);

    QPointer<QLabel> label_;
    std::chrono::milliseconds frame_;
    QElapsedTimer sinceChange_;
    QTimer later_;
    std::string pending_;
};

}  // namespace quorin
