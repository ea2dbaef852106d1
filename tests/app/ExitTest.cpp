/*
 * Drives the main window's exit path. When idle, Exit closes every other top window, then makes
 * the help's CloseAll and End calls, drops the menus and counts one program end. When busy, Exit
 * only sets the stop flag and starts the timers tmrExit and tmrEND. Going idle afterwards lets the
 * orderly close run, while work that never goes idle is ended by a timer with no window closed.
 * OtherWindow notes how many help calls had been made when it closed, so the order can be checked.
 */
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

#include "tests/app/MainWindowFixture.h"

using namespace quorin;
using quorin::test::MainWindowFixture;
using quorin::test::WaitFor;

namespace {

// Another window of the program, such as the report, with closing steps of its own.
class OtherWindow : public QWidget {
public:
    // helpCalls points at the fixture's recorded help calls and is not owned, so that list must
    // outlive the window.
    explicit OtherWindow(const QStringList* helpCalls) : helpCalls_(helpCalls) {}
    int closings = 0;
    // Stays -1 until closeEvent runs; a value of 0 means this window closed before any help call
    // was made.
    qsizetype helpCallsAtClose = -1;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closings;
        helpCallsAtClose = helpCalls_->size();
        event->accept();
    }

private:
    const QStringList* helpCalls_;
};

// The help calls the main window's orderly close makes, in this order.
const QStringList kClosingSteps{QStringLiteral("CloseAll"), QStringLiteral("End")};

}  // namespace

class Exit : public MainWindowFixture {
protected:
    void SetUp() override {
        UsualDrives();
        Open();
    }
    // Finds a timer child by object name and returns null if none has that name, so the name must
    // match the window's own.
    QTimer* Timer(const char* name) const { return window->findChild<QTimer*>(QString::fromLatin1(name)); }
};

TEST_F(Exit, WhileIdleClosesEveryWindowWithItsStepsAndEnds) {
    OtherWindow report(&help->calls);
    report.show();
    QTest::mouseClick(cmdExit(), Qt::LeftButton);

    EXPECT_EQ(report.closings, 1);
    EXPECT_EQ(report.helpCallsAtClose, 0);  // before the main window's own closing steps
    EXPECT_FALSE(report.isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(help->calls, kClosingSteps);
    EXPECT_EQ(window->DriveMenu(), nullptr);
    EXPECT_EQ(window->SnapShotMenu(), nullptr);
    EXPECT_EQ(ended, 1);
}

TEST_F(Exit, WhileBusyEndsInGoodOrderWhenTheWorkStopsWithinTheSecond) {
    OtherWindow report(&help->calls);
    report.show();
    window->SetBusy(QStringLiteral("Scanning... Please wait..."));
    QTest::mouseClick(cmdExit(), Qt::LeftButton);
    // Exit while busy closes nothing yet: it sets the stop flag, starts both timers and ends
    // nothing.
    EXPECT_TRUE(window->StopFlag());
    EXPECT_TRUE(Timer("tmrExit")->isActive());
    EXPECT_TRUE(Timer("tmrEND")->isActive());
    EXPECT_EQ(ended, 0);

    // The work finds StopFlag at its next test, winds down and calls SetIdle.
    window->SetIdle();
    EXPECT_TRUE(WaitFor([&] { return ended > 0; }));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(report.closings, 1);
    EXPECT_EQ(help->calls, kClosingSteps);
    EXPECT_EQ(window->DriveMenu(), nullptr);
    EXPECT_FALSE(Timer("tmrEND")->isActive());
    EXPECT_FALSE(Timer("tmrExit")->isActive());
}

TEST_F(Exit, WhileBusyEndsThroughTheSecondTimerWhenTheWorkNeverStops) {
    OtherWindow report(&help->calls);
    report.show();
    window->SetBusy(QStringLiteral("Comparing... Please wait..."));
    QTest::mouseClick(cmdExit(), Qt::LeftButton);

    // Nothing calls SetIdle here, so only a timer can end the program, and it must do so within
    // WaitFor's five seconds.
    EXPECT_TRUE(WaitFor([&] { return ended > 0; }));
    EXPECT_EQ(ended, 1);
    // Ended at once: no window went through its closing steps.
    EXPECT_EQ(report.closings, 0);
    EXPECT_TRUE(help->calls.isEmpty());
    EXPECT_NE(window->DriveMenu(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(Timer("tmrExit")->isActive());
}

TEST_F(Exit, ClosingTheWindowFromOutsideIsTheExitCommand) {
    window->SetBusy(QStringLiteral("Scanning... Please wait..."));
    window->close();
    // close() while busy is refused: the window stays shown and the busy exit path starts instead.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->StopFlag());
    EXPECT_TRUE(Timer("tmrEND")->isActive());
    window->SetIdle();
    EXPECT_TRUE(WaitFor([&] { return ended > 0; }));
    EXPECT_EQ(help->calls, kClosingSteps);
}

TEST_F(Exit, StopAsksFirstAndOnlyYesSetsTheFlag) {
    window->SetBusy(QStringLiteral("Scanning... Please wait..."));
    // Answers are used in order: No for the first Stop click, Yes for the second.
    messages->answers = {MessageAnswer::No, MessageAnswer::Yes};

    QTest::mouseClick(cmdStop(), Qt::LeftButton);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("Are you sure you want to stop the current process ?"));
    EXPECT_EQ(messages->shown[0].title, QStringLiteral("Korvela Quorin"));
    EXPECT_EQ(messages->shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages->shown[0].buttons, MessageButtons::YesNo);
    EXPECT_FALSE(window->StopFlag());
    EXPECT_TRUE(window->IsBusy());

    QTest::mouseClick(cmdStop(), Qt::LeftButton);
    EXPECT_TRUE(window->StopFlag());
    // Stop only asks the work to wind down; the window stays busy until it does.
    EXPECT_TRUE(window->IsBusy());
    EXPECT_EQ(ended, 0);
}
