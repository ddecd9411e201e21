// A second program (the sqlite3 shell) holding the database's write lock on both roads: while a
// message is under way, while its result is written, across a kill and a stop of the sender.
#include "MailFaultsFixture.h"

// A second program holds the write lock on the database file while a message is in DATA, while its
// result is written, and across a kill of the sender and its next start: nothing is sent while the
// row's mark or result waits, and the trail ends true. Only the kill between the server's answer
// and its record sends the message twice, and the row says it may have arrived twice.
TEST_F(MailFaultsTest, ASecondProgramHoldingTheDatabase)
{
    struct LockCase {
        const char *name;
        QStringList sink;
        const char *lockAt;      // the sink's log line the lock is taken at
        bool killAndRestart;     // the sender is killed once the 250 came, and started again under the lock
        const char *releaseAt;   // the sender's log line the lock is released at
        int finalStatus, finalTries;
        const char *finalText;
        int dataCommands;        // DATA commands the server saw in the end, and the copies
    };
    const char *kHeldBack = "NOT SENT - ITS END WAS HELD BACK";
    const char *kKept = "COULD NOT BE WRITTEN - KEPT";
    const LockCase cases[] = {
        {"across DATA", fault({"--slow-at", "data", "1"}), "slow data", false, kHeldBack, 1, 0, "Sent successfully.", 2},
        {"across the result write", fault({"--slow-at", "eod", "2"}), "slow eod", false, kKept, 1, 0,
         "Sent successfully.", 1},
        {"across a restart after SIGKILL", fault({"--slow-at", "eod", "2"}), "slow eod", true, kKept, 1, 1,
         "Sent successfully. (An earlier try may have been delivered: this message may arrive twice.)", 2},
    };
    for (const Road road : {Road::Plain, Road::Tls}) {
        for (const LockCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (road == Road::Tls ? ", encrypted" : ", plain"));
            const int released = senderLogCount(c.releaseAt);
            const int results = senderLogCount("Result of Message#: ");
            SmtpSinkProcess sink;
            SenderApiClient first, next;
            DatabaseLock lock;
            ASSERT_NO_FATAL_FAILURE(startLocked(sink, first, road, c.sink, c.lockAt, lock));
            SenderApiClient *running = &first;
            if (c.killAndRestart) {
                // The 250 has come and its result waits on the lock: killed there.
                ASSERT_TRUE(waitForSenderLog("Result of Message#: ", results + 1));
                ::kill(pid_t(first.process().processId()), SIGKILL);
                ASSERT_TRUE(first.process().waitForFinished(8000));
                start(next, sink, road);
                running = &next;
            }
            ASSERT_TRUE(waitForSenderLog(c.releaseAt, released + 1)) << trail().toStdString();
            EXPECT_EQ(copies(sink), each(c.killAndRestart || c.dataCommands == 1 ? 1 : 0));
            EXPECT_EQ(dataCommands(sink), 1) << "nothing more goes while the database holds the row";
            lock.release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return rowIs(c.finalStatus, c.finalTries); }, 30000)) << trail().toStdString();
            EXPECT_TRUE(errorText().startsWith(c.finalText)) << errorText().toStdString();
            ASSERT_TRUE(sink.waitForDeliveries(1));
            lastRunChangesNothing(*running, sink, c.finalStatus, c.killAndRestart ? 2 : 1);
            EXPECT_EQ(dataCommands(sink), c.dataCommands);
            EXPECT_TRUE(running->release(10000));
        }
    }
}
// SIGTERM ends the sender within 3 s while a second program holds the write lock: once the server
// has answered 250 (the result goes to the file beside the database, and the next start records it
// without sending the message again), and at HELO with the lock held from the connection on.
TEST_F(MailFaultsTest, AStopNeverWaitsOnASecondProgram)
{
    struct StopCase {
        const char *name;
        QStringList sink;
        const char *lockAt;    // the sink's log line the lock is taken at
        const char *stopAt;    // the sender's log line (or, with `atSink`, the sink's) the stop comes at
        bool atSink;
        int finalTries;
        int dataCommands;
    };
    const StopCase cases[] = {
        {"250 under the lock", fault({"--slow-at", "eod", "1"}), "slow eod", "Result of Message#: ", false, 0, 1},
        {"HELO under the lock", fault({"--silent-at", "helo"}), "connect", "silent helo", true, 1, 1},
    };
    for (const Road road : {Road::Plain, Road::Tls}) {
        for (const StopCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (road == Road::Tls ? ", encrypted" : ", plain"));
            const int results = senderLogCount(c.stopAt);
            const int keptBefore = senderLogCount("KEPT BY THE LAST RUN");
            SmtpSinkProcess sink;
            SenderApiClient first, next;
            DatabaseLock lock;
            ASSERT_NO_FATAL_FAILURE(startLocked(sink, first, road, c.sink, c.lockAt, lock));
            if (c.atSink)
                ASSERT_TRUE(sink.waitForLogLine(c.stopAt, 30000));
            else
                ASSERT_TRUE(waitForSenderLog(c.stopAt, results + 1));
            QElapsedTimer clock;
            clock.start();
            EXPECT_GT(sendSignalBurst(first.process().processId(), SIGTERM), 0);
            ASSERT_TRUE(first.process().waitForFinished(8000));
            EXPECT_LT(clock.elapsed(), 3000) << "the stop waited on the other program";
            EXPECT_EQ(first.process().exitCode(), 0);
            EXPECT_TRUE(rowIs(0, 0)) << trail().toStdString();
            lock.release();
            start(next, sink, road);
            ASSERT_TRUE(QTest::qWaitFor([&] { return rowIs(1, c.finalTries); }, 30000)) << trail().toStdString();
            EXPECT_EQ(senderLogCount("KEPT BY THE LAST RUN"), keptBefore + 1) << "the result kept across the stop";
            lastRunChangesNothing(next, sink, 1);
            EXPECT_EQ(dataCommands(sink), c.dataCommands) << "no second send of a message the server took";
            EXPECT_TRUE(next.release(10000));
        }
    }
}

// The packaging run waits on the other program's lock (the alarm came under the client's
// configuration lock, the database lock followed, then the configuration was released): SIGTERM
// ends the sender within 3 s, nothing is packaged, and the next start sends the alarm once.
TEST_F(MailFaultsTest, AStopEndsAPackagingRunThatWaitsOnASecondProgram)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    SenderApiClient first, next;
    start(first, sink, Road::Plain);
    ASSERT_EQ(call(first.proxy()->ConfigLock()), 1);
    ASSERT_EQ(pushSite12(first, 1), "1");
    DatabaseLock lock;
    ASSERT_TRUE(lock.take());
    const int released = senderLogCount("CONFIG RELEASE SUCCESS");
    ASSERT_EQ(call(first.proxy()->ConfigRelease()), 1);
    ASSERT_TRUE(waitForSenderLog("CONFIG RELEASE SUCCESS", released + 1));
    QTest::qWait(1500); // the next tick's run waits on the lock by now
    QElapsedTimer clock;
    clock.start();
    EXPECT_GT(sendSignalBurst(first.process().processId(), SIGTERM), 0);
    ASSERT_TRUE(first.process().waitForFinished(8000));
    EXPECT_LT(clock.elapsed(), 3000) << "the stop waited on the other program";
    EXPECT_EQ(first.process().exitCode(), 0);
    lock.release();
    EXPECT_EQ(count("AuditTrail"), 0);
    EXPECT_EQ(count("NewAlarms"), 1);
    start(next, sink, Road::Plain);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowIs(1, 0); }, 30000)) << trail().toStdString();
    lastRunChangesNothing(next, sink, 1);
    EXPECT_TRUE(next.release(10000));
}
