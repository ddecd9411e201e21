// SIGTERM as a request to end in order: the program's stop runs once, from its event loop, whether
// the signal came before or after the stop was wired, and after a waiting box has its answer.
#include "StopSignal.h"
#include "modModelessMsgBox.h"
#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

TEST(StopSignal, TheStopRunsOnceFromTheEventLoopForASignalBeforeOrAfterTheWiring)
{
    ASSERT_GE(StopSignal::install(), 0);
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "signal before the wiring" : "signal after the wiring");
        QObject context;
        int stops = 0;
        if (before)
            ::raise(SIGTERM);
        ASSERT_TRUE(StopSignal::onRequest(&context, [&stops] { ++stops; }));
        EXPECT_EQ(stops, 0); // never inside the call or the handler
        if (!before)
            ::raise(SIGTERM);
        EXPECT_TRUE(StopSignal::requested());
        EXPECT_TRUE(QTest::qWaitFor([&] { return stops > 0; }, 5000));
        ::raise(SIGTERM); // a second signal while stopping changes nothing
        QTest::qWait(100);
        EXPECT_EQ(stops, 1);
        StopSignal::setRequested(false);
    }
}

// The handler never blocks: thousands of signals, far more than the wake-up socket holds, before
// and after the stop ran, end in one stop.
TEST(StopSignal, AnyNumberOfSignalsGiveOneStopAndNeverBlock)
{
    ASSERT_GE(StopSignal::install(), 0);
    QObject context;
    int stops = 0;
    ASSERT_TRUE(StopSignal::onRequest(&context, [&stops] { ++stops; }));
    for (int i = 0; i < 5000; ++i)
        ::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stops > 0; }, 5000));
    for (int i = 0; i < 5000; ++i)
        ::raise(SIGTERM);
    QTest::qWait(50);
    EXPECT_EQ(stops, 1);
    StopSignal::setRequested(false);
}

// A box waiting for its answer when the signal comes: it is answered first, and the program's stop
// runs only once the box's caller has its answer back; a box asked after that is not waited for.
TEST(StopSignal, AWaitingBoxIsAnsweredBeforeTheProgramsStopRuns)
{
    ASSERT_GE(StopSignal::install(), 0);
    QStringList order;
    QObject program;
    ASSERT_TRUE(StopSignal::onRequest(&program, [&] { order << "stop"; }));
    modModelessMsgBox::setHandler([&](const QString &prompt, int style, const QString &) {
        QEventLoop wait;
        QObject box;
        StopSignal::onRequestAnswer(&box, [&] {
            order << "answered " + prompt;
            wait.quit();
        });
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        wait.exec();
        return modModelessMsgBox::stopResult(style);
    });
    const int answer = modModelessMsgBox::ModelessMsgBox("Close?", 292);
    order << "returned";
    modModelessMsgBox::setHandler(nullptr);
    EXPECT_EQ(answer, modModelessMsgBox::vbNo);
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.contains("stop"); }, 5000));
    EXPECT_EQ(order, QStringList({"answered Close?", "returned", "stop"}));
    StopSignal::setRequested(false);
}
