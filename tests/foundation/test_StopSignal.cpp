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
