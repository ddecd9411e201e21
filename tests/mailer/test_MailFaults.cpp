// Every stage of both roads (the own SMTP dialogue, and STARTTLS with a login through the library)
// against a server that fails there, with and without a stop or a kill of the real ombrix_eMS:
// the audit trail's result and the copies each recipient got after the fault, then after the next
// try (the retry, or the next start of the sender). Only an answer settles a message: one whose
// final dot went out unanswered is tried again under the failure rule with the same Message-ID,
// and may arrive twice, which its row then says. The same with a second program holding the
// database's write lock, and for the intake.
#include "DatabaseLock.h"
#include "SenderRoadFixture.h"
#include "SignalBurst.h"
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <csignal>

namespace {
enum class Stop { None, Term, Kill };

struct Case {
    const char *name;
    QStringList sink;       // the fault of the first session; later ones are served in order
    Stop stop;
    const char *waitFor;    // the sink's log line the stop waits for
    bool large;             // over 200 kB of text
    int status, tries;      // the message after the fault
    const char *text;       // the start of its ErrorDescription
    int deliveries;         // copies each recipient got by then
    int finalStatus;        // after the next try
    int finalCopies;        // copies each recipient got in the end
};

enum class Road { Plain, Tls };

const char *kNotDelivered = "The sender stopped before the end of the message was written";
const char *kUnknown = "Outcome unknown";
const char *kMarked = "Sending: the end of the message went to the mail server";

QStringList fault(QStringList args) { return args << "--fault-sessions" << "1"; }

// A stop (SIGTERM) and a kill at every stage: the same rows on both roads; `hello` names the
// greeting command's cases.
std::vector<Case> stoppedAndKilled(const char *hello, const char *helloKilled)
{
    return {
        {"greeting, stopped", fault({"--silent-at", "greeting"}), Stop::Term, "silent greeting", false, 0, 1,
         kNotDelivered, 0, 1, 1},
        {hello, fault({"--silent-at", "helo"}), Stop::Term, "silent helo", false, 0, 1, kNotDelivered, 0, 1, 1},
        {"MAIL, stopped", fault({"--silent-at", "mail"}), Stop::Term, "silent mail", false, 0, 1, kNotDelivered, 0, 1, 1},
        {"RCPT, stopped", fault({"--silent-at", "rcpt"}), Stop::Term, "silent rcpt", false, 0, 1, kNotDelivered, 0, 1, 1},
        {"DATA, stopped", fault({"--silent-at", "data"}), Stop::Term, "silent data", false, 0, 1, kNotDelivered, 0, 1, 1},
        {"text, stopped while the server reads no more", fault({"--stop-reading-in-text", "8192"}), Stop::Term,
         "stop reading in text 8192", true, 0, 1, kNotDelivered, 0, 1, 1},
        {"small text, stopped while the server reads no more", fault({"--stop-reading-in-text", "0"}), Stop::Term,
         "stop reading in text 0", false, 0, 1, nullptr, 0, 1, 1},
        {"dot, stopped while its answer is awaited", fault({"--silent-at", "eod"}), Stop::Term, "silent eod", true, 0, 1,
         kUnknown, 1, 1, 2},
        {"QUIT, stopped", fault({"--silent-at", "quit"}), Stop::Term, "silent quit", false, 1, 0, "Sent successfully.", 1,
         1, 1},

        {"greeting, killed", fault({"--silent-at", "greeting"}), Stop::Kill, "silent greeting", false, 0, 0, "", 0, 1, 1},
        {helloKilled, fault({"--silent-at", "helo"}), Stop::Kill, "silent helo", false, 0, 0, "", 0, 1, 1},
        {"MAIL, killed", fault({"--silent-at", "mail"}), Stop::Kill, "silent mail", false, 0, 0, "", 0, 1, 1},
        {"RCPT, killed", fault({"--silent-at", "rcpt"}), Stop::Kill, "silent rcpt", false, 0, 0, "", 0, 1, 1},
        {"DATA, killed", fault({"--silent-at", "data"}), Stop::Kill, "silent data", false, 0, 0, "", 0, 1, 1},
        {"text, killed while the server reads no more", fault({"--stop-reading-in-text", "8192"}), Stop::Kill,
         "stop reading in text 8192", true, 0, 0, "", 0, 1, 1},
        {"small text, killed while the server reads no more", fault({"--stop-reading-in-text", "0"}), Stop::Kill,
         "stop reading in text 0", false, 0, 0, nullptr, 0, 1, 1},
        {"dot, killed while its answer is awaited", fault({"--silent-at", "eod"}), Stop::Kill, "silent eod", false, 0, 0,
         kMarked, 1, 1, 2},
        {"QUIT, killed", fault({"--silent-at", "quit"}), Stop::Kill, "silent quit", false, 1, 0, "Sent successfully.", 1,
         1, 1},
    };
}

// The copies per recipient of every case, for the table the test prints at its end.
QStringList &copiesTable()
{
    static QStringList rows;
    return rows;
}
}

class MailFaultsTest : public MailerEndToEndTest {
protected:
    QString errorText() { return scalar("SELECT ErrorDescription FROM AuditTrail WHERE SiteID = 12").toString(); }
    QString trail() { return scalar("SELECT MsgStatus || ',' || NumberOfTries || ',' || ErrorDescription FROM AuditTrail").toString(); }
    bool rowIs(int status, int tries)
    {
        return count("AuditTrail", "SiteID = 12 AND MsgStatus = ? AND NumberOfTries = ?", {status, tries}) == 1;
    }
    bool startSink(SmtpSinkProcess &sink, Road road, const QStringList &args)
    {
        return road == Road::Tls ? sink.startTls(kTlsUser, kTlsPassword, args) : sink.start(args);
    }
    void start(SenderApiClient &client, const SmtpSinkProcess &sink, Road road)
    {
        startSender(client, sink.port(), {}, road == Road::Tls ? sink.caFile() : QString());
    }
    // The copies of complete messages each of the two recipients got.
    static QMap<QString, int> copies(const SmtpSinkProcess &sink)
    {
        QMap<QString, int> n{{"ann@example.test", 0}, {"bob@example.test", 0}};
        for (const SmtpSinkProcess::Delivery &d : sink.deliveries())
            for (const QString &to : d.rcptTos)
                ++n[to];
        return n;
    }
    static QMap<QString, int> each(int copies) { return {{"ann@example.test", copies}, {"bob@example.test", copies}}; }
    static int dataCommands(const SmtpSinkProcess &sink) { return int(sink.sessionLog().count("command DATA")); }
    int senderLogCount(const QString &line)
    {
        int n = 0;
        for (const QString &l : senderLog())
            n += l.contains(line);
        return n;
    }
    bool waitForSenderLog(const QString &line, int atLeast = 1, int timeoutMs = 30000)
    {
        return QTest::qWaitFor([&] { return senderLogCount(line) >= atLeast; }, timeoutMs);
    }
    QString pushSite12(SenderApiClient &client, int alarms)
    {
        return QString::number(call(client.proxy()->PushAlarm(
            MailerWorld::document(MailerWorld::alarms(12, 17, alarms, {"02", "05"})))));
    }
    // Nothing more happens on another run: the copies stay as they are, and so does the row.
    void lastRunChangesNothing(SenderApiClient &running, const SmtpSinkProcess &sink, int finalStatus, int finalCopies = 1)
    {
        const qsizetype runs = senderLog().count("NO NEW ALARMS");
        ASSERT_TRUE(QTest::qWaitFor([&] { return call(running.proxy()->SendPendingMessages()) == 1; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return senderLog().count("NO NEW ALARMS") > runs; }, 10000));
        EXPECT_TRUE(sink.waitForDeliveries(finalCopies));
        EXPECT_EQ(copies(sink), each(finalCopies));
        EXPECT_EQ(count("AuditTrail", "SiteID = 12 AND MsgStatus = ?", {finalStatus}), 1) << trail().toStdString();
    }
    // Every copy the sink kept carries the Message-ID that the sender's log names for the message,
    // the same at every try.
    void sameMessageIdAtEveryTry(const SmtpSinkProcess &sink)
    {
        QStringList ids;
        const QRegularExpression named("GOES AS Message-ID: (<[^>]+>)");
        for (const QString &line : senderLog())
            if (const QRegularExpressionMatch m = named.match(line); m.hasMatch())
                ids << m.captured(1);
        ASSERT_FALSE(ids.isEmpty());
        ids.removeDuplicates();
        EXPECT_EQ(ids.size(), 1) << ids.join(' ').toStdString();
        for (const SmtpSinkProcess::Delivery &d : sink.deliveries())
            EXPECT_TRUE(d.content.contains("\r\nMessage-ID: " + ids.first().toLatin1() + "\r\n")) << ids.first().toStdString();
    }
    void runCase(const Case &c, Road road);
};

void MailFaultsTest::runCase(const Case &c, Road road)
{
    ASSERT_TRUE(exec("DELETE FROM AuditTrail") && exec("DELETE FROM AuditTrail_Alarms")
                && exec("DELETE FROM AuditTrail_Recepients"));
    SmtpSinkProcess sink;
    ASSERT_TRUE(startSink(sink, road, c.sink)) << sink.errorText().toStdString();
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
    // A message that may have arrived twice says so in its row.
    EXPECT_EQ(errorText().endsWith("this message may arrive twice.)"), c.finalCopies == 2) << errorText().toStdString();
    SenderApiClient &running = c.stop == Stop::None ? first : next;
    lastRunChangesNothing(running, sink, c.finalStatus, c.finalCopies);
    sameMessageIdAtEveryTry(sink);
    if (c.large && !sink.deliveries().isEmpty())
        EXPECT_GT(sink.deliveries().first().content.size(), 200000);
    EXPECT_TRUE(running.release(10000));
    const QMap<QString, int> n = copies(sink);
    copiesTable() << QStringLiteral("| %1 | %2 | %3 | %4 |")
                         .arg(road == Road::Tls ? "encrypted" : "plain", c.name,
                              c.stop == Stop::None ? "none" : c.stop == Stop::Term ? "TERM" : "KILL")
                         .arg(QStringLiteral("%1/%2").arg(n.value("ann@example.test")).arg(n.value("bob@example.test")));
}

TEST_F(MailFaultsTest, EveryStageWithAndWithoutAStop)
{
    std::vector<Case> cases = {
        {"greeting, closed", fault({"--drop-at", "greeting"}), Stop::None, "", false, 0, 1,
         "The connection closed while waiting for the greeting", 0, 1, 1},
        {"HELO, closed", fault({"--drop-at", "helo"}), Stop::None, "", false, 0, 1,
         "The connection closed while waiting for the answer to HELO", 0, 1, 1},
        {"MAIL, closed", fault({"--drop-at", "mail"}), Stop::None, "", false, 0, 1,
         "The connection closed while waiting for the answer to MAIL FROM", 0, 1, 1},
        {"RCPT, closed", fault({"--drop-at", "rcpt"}), Stop::None, "", false, 0, 1,
         "The connection closed while waiting for the answer to RCPT TO", 0, 1, 1},
        {"DATA, closed", fault({"--drop-at", "data"}), Stop::None, "", false, 0, 1,
         "The connection closed while waiting for the answer to DATA", 0, 1, 1},
        {"text, reset after 8192 bytes", fault({"--close-in-text", "8192"}), Stop::None, "", true, 0, 1,
         "The connection closed before the end of the message was written", 0, 1, 1},
        {"dot, closed after keeping it", fault({"--drop-at", "eod"}), Stop::None, "", false, 0, 1, kUnknown, 1, 1, 2},
        {"dot, closed without keeping it", fault({"--discard-at-eod"}), Stop::None, "", false, 0, 1, kUnknown, 0, 1, 1},
        {"dot, answered 221", fault({"--reply-at", "eod", "221 Bye"}), Stop::None, "", false, 0, 1,
         "Outcome unknown: Answer to the end of the message: 221 Bye", 1, 1, 2},
        {"dot, answered without a code", fault({"--bad-reply-at", "eod"}), Stop::None, "", false, 0, 1,
         "Outcome unknown: Answer to the end of the message: Hello, this is not SMTP", 1, 1, 2},
        {"dot, refused for now", fault({"--refuse-data", "451"}), Stop::None, "", true, 0, 1, "451 Message refused", 0, 1,
         1},
        {"QUIT, closed", fault({"--drop-at", "quit"}), Stop::None, "", false, 1, 0, "Sent successfully.", 1, 1, 1},
    };
    for (Case &c : stoppedAndKilled("HELO, stopped", "HELO, killed")) cases.push_back(std::move(c));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runCase(c, Road::Plain);
    }
    std::printf("copies per recipient (ann/bob), the plain road:\n%s\n", qPrintable(copiesTable().join('\n')));
    copiesTable().clear();
}

// The library path keeps the same promises stage by stage: the mark of the final dot only once the
// server's side took every byte before it, a stop within its grace at every stage, a bad line to
// the dot recorded at once, and a silence after QUIT that follows a 250 is a message sent.
TEST_F(MailFaultsTest, EveryStageOnTheEncryptedRoad)
{
    std::vector<Case> cases = {
        {"greeting, closed", fault({"--drop-at", "greeting"}), Stop::None, "", false, 0, 1, nullptr, 0, 1, 1},
        {"EHLO, closed", fault({"--drop-at", "helo"}), Stop::None, "", false, 0, 1, nullptr, 0, 1, 1},
        {"MAIL, closed", fault({"--drop-at", "mail"}), Stop::None, "", false, 0, 1, nullptr, 0, 1, 1},
        {"RCPT, closed", fault({"--drop-at", "rcpt"}), Stop::None, "", false, 0, 1, nullptr, 0, 1, 1},
        {"DATA, closed", fault({"--drop-at", "data"}), Stop::None, "", false, 0, 1, nullptr, 0, 1, 1},
        {"text, reset after 8192 bytes", fault({"--close-in-text", "8192"}), Stop::None, "", true, 0, 1, nullptr, 0, 1, 1},
        {"dot, closed after keeping it", fault({"--drop-at", "eod"}), Stop::None, "", false, 0, 1, kUnknown, 1, 1, 2},
        {"dot, closed without keeping it", fault({"--discard-at-eod"}), Stop::None, "", false, 0, 1, kUnknown, 0, 1, 1},
        {"dot, answered without a code", fault({"--bad-reply-at", "eod"}), Stop::None, "", false, 0, 1,
         "Outcome unknown: Answer to the end of the message: Hello, this is not SMTP", 1, 1, 2},
        {"dot, refused for now", fault({"--refuse-data", "451"}), Stop::None, "", true, 0, 1, nullptr, 0, 1, 1},
        {"QUIT, closed", fault({"--drop-at", "quit"}), Stop::None, "", false, 1, 0, "Sent successfully.", 1, 1, 1},
        {"QUIT, silent", fault({"--silent-at", "quit"}), Stop::None, "", false, 1, 0, "Sent successfully.", 1, 1, 1},
    };
    for (Case &c : stoppedAndKilled("EHLO, stopped", "EHLO, killed")) cases.push_back(std::move(c));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runCase(c, Road::Tls);
    }
    std::printf("copies per recipient (ann/bob), the encrypted road:\n%s\n", qPrintable(copiesTable().join('\n')));
    copiesTable().clear();
}

// A message of unknown outcome names the recipients the server refused, as a sent one does, on
// both roads; the others got it.
TEST_F(MailFaultsTest, AnUnknownOutcomeNamesTheRefusedRecipients)
{
    for (const Road road : {Road::Plain, Road::Tls}) {
        SCOPED_TRACE(road == Road::Tls ? "encrypted" : "plain");
        ASSERT_TRUE(exec("DELETE FROM AuditTrail"));
        SmtpSinkProcess sink;
        ASSERT_TRUE(startSink(sink, road, fault({"--bad-reply-at", "eod", "--refuse-rcpt", "bob@example.test"})))
            << sink.errorText().toStdString();
        SenderApiClient client;
        start(client, sink, road);
        ASSERT_EQ(pushSite12(client, 1), "1");
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowIs(0, 1); }, 30000)) << trail().toStdString();
        EXPECT_TRUE(errorText().startsWith(kUnknown)) << errorText().toStdString();
        EXPECT_TRUE(errorText().endsWith("Refused: bob@example.test (550 No such user here)")) << errorText().toStdString();
        ASSERT_TRUE(sink.waitForDeliveries(1));
        EXPECT_EQ(copies(sink), (QMap<QString, int>{{"ann@example.test", 1}, {"bob@example.test", 0}}));
        EXPECT_TRUE(client.release(10000));
    }
}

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
            ASSERT_TRUE(exec("DELETE FROM AuditTrail") && exec("DELETE FROM AuditTrail_Alarms")
                        && exec("DELETE FROM AuditTrail_Recepients"));
            SmtpSinkProcess sink;
            ASSERT_TRUE(startSink(sink, road, c.sink)) << sink.errorText().toStdString();
            SenderApiClient first, next;
            start(first, sink, road);
            const int released = senderLogCount(c.releaseAt);
            const int results = senderLogCount("Result of Message#: ");
            ASSERT_EQ(pushSite12(first, 1), "1");
            ASSERT_TRUE(sink.waitForLogLine(c.lockAt, 30000)) << sink.sessionLog().join(' ').toStdString();
            DatabaseLock lock;
            ASSERT_TRUE(lock.take());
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
            ASSERT_TRUE(exec("DELETE FROM AuditTrail") && exec("DELETE FROM AuditTrail_Alarms")
                        && exec("DELETE FROM AuditTrail_Recepients"));
            SmtpSinkProcess sink;
            ASSERT_TRUE(startSink(sink, road, c.sink)) << sink.errorText().toStdString();
            SenderApiClient first, next;
            start(first, sink, road);
            const int results = senderLogCount(c.stopAt);
            const int keptBefore = senderLogCount("KEPT BY THE LAST RUN");
            ASSERT_EQ(pushSite12(first, 1), "1");
            ASSERT_TRUE(sink.waitForLogLine(c.lockAt, 30000)) << sink.sessionLog().join(' ').toStdString();
            DatabaseLock lock;
            ASSERT_TRUE(lock.take());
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

// The intake stores every alarm the database takes: one it refuses (a rule of the database) is
// named and offered again, the others go on; with the database locked none is stored and all are
// named, and the same document goes in whole once the lock is gone.
TEST_F(MailFaultsTest, TheIntakeStoresEveryAlarmTheDatabaseTakes)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    startSender(sink.port());
    ASSERT_TRUE(exec("CREATE TRIGGER refuse_device_2 BEFORE INSERT ON NewAlarms WHEN CAST(NEW.DeviceID AS INTEGER) = 2 "
                     "BEGIN SELECT RAISE(ABORT, 'device 2 refused'); END"));
    const QString doc = MailerWorld::document(MailerWorld::alarms(12, 17, 3, {"02", "05"}));
    auto push = [&] {
        QDBusPendingReply<int, QList<int>> r = sender.proxy()->PushAlarmNamingUnstored(doc);
        r.waitForFinished();
        EXPECT_FALSE(r.isError()) << r.error().message().toStdString();
        return r.isError() ? std::pair<int, QList<int>>{-1, {}} : std::pair{r.argumentAt<0>(), r.argumentAt<1>()};
    };
    EXPECT_EQ(push(), (std::pair<int, QList<int>>{1, {1}})) << "devices 1 and 3 stored, 2 named";
    EXPECT_EQ(senderLogCount("ALARM NOT STORED: SiteID: 12, DeviceID: 2"), 1);
    ASSERT_TRUE(sink.waitForDeliveries(1));
    EXPECT_EQ(count("AuditTrail_Alarms"), 2);
    ASSERT_TRUE(exec("DROP TRIGGER refuse_device_2"));

    {
        DatabaseLock lock;
        ASSERT_TRUE(lock.take());
        EXPECT_EQ(push(), (std::pair<int, QList<int>>{1, {0, 1, 2}}));
        EXPECT_EQ(senderLogCount("3 ALARMS NOT STORED, FROM SiteID: 12, DeviceID: 1"), 1);
    }
    EXPECT_EQ(push(), (std::pair<int, QList<int>>{1, {}}));
    ASSERT_TRUE(sink.waitForDeliveries(2));
    EXPECT_EQ(count("AuditTrail_Alarms"), 5);
}
