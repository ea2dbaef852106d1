/*
 * Tests the helpers that throttle screen updates. FrameGate runs its show callback at once for the
 * first change, holds later changes until the frame interval ends, and ShowNow shows at once and
 * leaves nothing pending. StatusLine and CompareProgressBars also take a frame interval; the tests
 * check what finally reaches their label and bars.
 */
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include "app/CompareProgressBars.h"
#include "app/FrameGate.h"
#include "app/StatusLine.h"

using namespace quorin;
using namespace std::chrono_literals;

TEST(FrameGate, TheFirstChangeShowsAtOnceAndTheRestOfItsFrameWaits) {
    int shown = 0;
    // An hour-long frame means only ShowNow can show the held changes within the test.
    FrameGate gate([&] { ++shown; }, 1h);
    gate.Changed();
    EXPECT_EQ(shown, 1);
    gate.Changed();
    gate.Changed();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1);
    gate.ShowNow();
    EXPECT_EQ(shown, 2);
}

TEST(FrameGate, ChangesWithinAFrameShowOnceWhenItIsOverAndAfterAPauseAtOnce) {
    int shown = 0;
    FrameGate gate([&] { ++shown; }, 1ms);
    for (int i = 0; i < 3; ++i) gate.Changed();
    // Three changes in a 1 ms frame: the first shows at once and the held ones show at least once
    // more when the frame ends, so the count ends at 2 or 3.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown >= 2; }, 5000));
    EXPECT_LE(shown, 3);

    // After a pause longer than the frame, a change shows at once again.
    QTest::qWait(5);
    const int before = shown;
    gate.Changed();
    EXPECT_EQ(shown, before + 1);
}

TEST(FrameGate, ShowNowLeavesNothingForLater) {
    int shown = 0;
    FrameGate gate([&] { ++shown; }, 50ms);
    gate.Changed();
    gate.Changed();
    gate.ShowNow();
    const int now = shown;
    QTest::qWait(150);
    EXPECT_EQ(shown, now);
}

TEST(StatusLine, TheLabelFollowsTheNewestTextAndClearEmptiesItForGood) {
    QLabel label;
    StatusLine line(&label, 50ms);
    for (const char* text : {"C:\\A\\", "C:\\B\\", "C:\\C\\"}) line.Show(text);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label.text() == QStringLiteral("C:\\C\\"); }, 5000));

    line.Show("C:\\D\\");
    line.Clear();
    EXPECT_EQ(label.text(), QString());
    QTest::qWait(150);
    EXPECT_EQ(label.text(), QString());
}

TEST(CompareProgressBars, CountedStepsReachTheBarsWithinTheirRanges) {
    QProgressBar total, files;
    CompareProgressBars progress(&total, &files, nullptr, 1h);
    progress.SetTotalMaximum(10);
    progress.AdvanceTotal(3);
    progress.StartFiles(4);
    progress.AdvanceFiles(2);
    progress.Flush();
    EXPECT_EQ(total.maximum(), 10);
    EXPECT_EQ(total.value(), 3);
    EXPECT_EQ(files.value(), 2);

    // Total 3 plus 20 would pass the maximum of 10; the bar is expected to stop at 10.
    progress.AdvanceTotal(20);  // past the maximum
    progress.StartFiles(0);     // a folder list without rows
    progress.Flush();
    EXPECT_EQ(total.value(), 3);  // within the frame: not yet
    progress.FlushNow();
    EXPECT_EQ(total.value(), 10);
    EXPECT_EQ(files.maximum(), 0);
    EXPECT_EQ(files.value(), 0);
}
