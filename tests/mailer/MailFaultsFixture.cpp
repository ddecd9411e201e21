#include "MailFaultsFixture.h"

void MailFaultsTest::runCase(const Case &c, Road road)
{
    ASSERT_TRUE(exec("DELETE FROM AuditTrail") && exec("DELETE FROM AuditTrail_Alarms")
                && exec("DELETE FROM AuditTrail_Recepients"));
    SmtpSinkProcess sink;
    ASSERT_TRUE(startSink(sink, road, c.sink)) << sink.errorText().toStdString();
    const int logFrom = int(senderLog().size());
    SenderApiClient first;
    start(first, sink, road);
    ASSERT_EQ(call(first.proxy()->PushAlarm(MailerWorld::document(
                  MailerWorld::alarms(12, 17, c.large ? 3200 : 1, {"02", "05"})))), 1);
    QProcess &p = first.process();
    if (c.stop != Stop::None) {
        ASSERT_TRUE(sink.waitForLogLine(c.waitFor, 30000)) << sink.sessionLog().join(' ').toStdString();
        // A message the server took is stopped once its result is written (a kill before that
        // may send it twice, which the lock cases show).
        if (c.status == 1)
            ASSERT_TRUE(QTest::qWaitFor([&] { return rowIs(1, 0); }, 30000)) << trail().toStdString();
        QElapsedTimer clock;
        clock.start();
        if (c.stop == Stop::Term)
            EXPECT_GT(sendSignalBurst(p.processId(), SIGTERM), 0);
        else
            ::kill(pid_t(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(8000)) << clock.elapsed();
        if (c.stop == Stop::Term) {
            EXPECT_EQ(p.exitCode(), 0);
            EXPECT_LT(clock.elapsed(), 3000) << "a stop ends the sender within 3 s";
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowIs(c.status, c.tries); }, 30000)) << trail().toStdString();
    if (c.text)
        EXPECT_TRUE(errorText().startsWith(c.text)) << errorText().toStdString();
    if (c.deliveries > 0)
        ASSERT_TRUE(sink.waitForDeliveries(1));
    EXPECT_EQ(copies(sink), each(c.deliveries));

    // The next try: a retry of the running sender, or the sender's next start.
    SenderApiClient next;
    if (c.stop == Stop::None)
        ASSERT_TRUE(QTest::qWaitFor([&] { return call(first.proxy()->SendPendingMessages()) == 1; }, 10000));
    else
        start(next, sink, road);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("AuditTrail", "SiteID = 12 AND MsgStatus = ?", {c.finalStatus}) == 1; }, 30000))
        << trail().toStdString();
    // A message whose final dot went out unanswered may have arrived twice, and its row says so
    // (whether the small text's dot went out whole into the server's buffers is the system's affair).
    const bool dotUnanswered = c.finalCopies == 2
                            || (c.text && (QString(c.text).startsWith(kUnknown) || QString(c.text).startsWith(kMarked)));
    if (!QString(c.name).startsWith("small text"))
        EXPECT_EQ(errorText().endsWith("this message may arrive twice.)"), dotUnanswered) << errorText().toStdString();
    SenderApiClient &running = c.stop == Stop::None ? first : next;
    lastRunChangesNothing(running, sink, c.finalStatus, c.finalCopies);
    sameMessageIdAtEveryTry(sink, logFrom);
    if (c.large && !sink.deliveries().isEmpty())
        EXPECT_GT(sink.deliveries().first().content.size(), 200000);
    EXPECT_TRUE(running.release(10000));
    const QMap<QString, int> n = copies(sink);
    copiesTable() << QStringLiteral("| %1 | %2 | %3 | %4 |")
                         .arg(road == Road::Tls ? "encrypted" : "plain", c.name,
                              c.stop == Stop::None ? "none" : c.stop == Stop::Term ? "TERM" : "KILL")
                         .arg(QStringLiteral("%1/%2").arg(n.value("ann@example.test")).arg(n.value("bob@example.test")));
}

void MailFaultsTest::printCopies(const char *road)
{
    std::printf("copies per recipient (ann/bob), the %s road:\n%s\n", road, qPrintable(copiesTable().join('\n')));
    copiesTable().clear();
}
