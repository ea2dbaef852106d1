/*
 * Checks how StatusLine throttles a label: Show puts the first text up at once and holds later
 * texts until the frame has passed. After the frame only the newest held text appears, and Clear
 * empties the label and drops what is held.
 */
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "app/StatusLine.h"

using namespace quorin;
using namespace std::chrono_literals;

TEST(StatusLine, TheFirstTextGoesUpAtOnceAndTheRestOfItsFrameWaits) {
    QLabel label;
    StatusLine line(&label, 1h);
    line.Show("C:\\A\\");
    EXPECT_EQ(label.text(), QStringLiteral("C:\\A\\"));
    line.Show("C:\\B\\");
    line.Show("C:\\C\\");
    QCoreApplication::processEvents();
    EXPECT_EQ(label.text(), QStringLiteral("C:\\A\\"));
}

TEST(StatusLine, TheNewestTextArrivesWhenTheFrameIsOverAndAfterAPauseAtOnce) {
    QLabel label;
    StatusLine line(&label, 1ms);
    for (const char* text : {"C:\\A\\", "C:\\B\\", "C:\\C\\"}) line.Show(text);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label.text() == QStringLiteral("C:\\C\\"); }, 5000));

    // Waiting past the 1 ms frame with nothing held lets the next Show go up at once.
    QTest::qWait(5);
    line.Show("C:\\D\\");
    EXPECT_EQ(label.text(), QStringLiteral("C:\\D\\"));
}

TEST(StatusLine, ClearEmptiesTheLabelAndDropsTheTextStillToCome) {
    QLabel label;
    StatusLine line(&label, 50ms);
    line.Show("C:\\A\\");
    line.Show("C:\\B\\");
    line.Clear();
    EXPECT_EQ(label.text(), QString());
    QTest::qWait(150);
    EXPECT_EQ(label.text(), QString());
}
