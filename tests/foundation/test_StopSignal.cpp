// SIGTERM as a request to end in order: the program's stop runs once, from its event loop, whether
// the signal came before or after the stop was wired.
#include "StopSignal.h"
#include <QObject>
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
