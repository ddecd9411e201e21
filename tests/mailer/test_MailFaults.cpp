// Every stage of the own SMTP dialogue against a server that fails there, with and without a stop
// of the real ombrix_eMS: the audit trail's result and the server's count of complete messages
// after the fault, then after the next try (the retry, or the next start of the sender). Every
// message arrives exactly once in the end; one whose final dot went out unanswered is recorded as
// of unknown outcome and never sent again.
#include "SenderRoadFixture.h"
#include "SignalBurst.h"
#include <QElapsedTimer>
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
    int deliveries;         // complete messages the server kept by then
    int finalStatus;        // after the next try
};

const char *kNotDelivered = "The sender stopped before the end of the message was written";
const char *kUnknown = "Outcome unknown";

QStringList fault(QStringList args) { return args << "--fault-sessions" << "1"; }
}

class MailFaultsTest : public MailerEndToEndTest {
protected:
    QString errorText() { return scalar("SELECT ErrorDescription FROM AuditTrail WHERE SiteID = 12").toString(); }
    bool rowIs(int status, int tries)
    {
        return count("AuditTrail", "SiteID = 12 AND MsgStatus = ? AND NumberOfTries = ?", {status, tries}) == 1;
    }
};

TEST_F(MailFaultsTest, EveryStageWithAndWithoutAStop)
{
    const Case cases[] = {
        {"greeting, closed", fault({"--drop-at", "greeting"}), Stop::None, "", false, 0, 1,
         "The connection closed while waiting for the greeting", 0, 1},
        {"HELO, closed", fault({"--drop-at", "helo"}), Stop::None, "", false, 0, 1,
         "The connection closed while waiting for the answer to HELO", 0, 1},
        {"MAIL, closed", fault({"--drop-at", "mail"}), Stop::None, "", false, 0, 1,
         "The connection closed while waiting for the answer to MAIL FROM", 0, 1},
        {"RCPT, closed", fault({"--drop-at", "rcpt"}), Stop::None, "", false, 0, 1,
         "The connection closed while waiting for the answer to RCPT TO", 0, 1},
        {"DATA, closed", fault({"--drop-at", "data"}), Stop::None, "", false, 0, 1,
         "The connection closed while waiting for the answer to DATA", 0, 1},
        {"text, reset after 8192 bytes", fault({"--close-in-text", "8192"}), Stop::None, "", true, 0, 1,
         "The connection closed before the end of the message was written", 0, 1},
        {"dot, closed before its answer", fault({"--drop-at", "eod"}), Stop::None, "", false, 2, 1, kUnknown, 1, 2},
        {"dot, answered 221", fault({"--reply-at", "eod", "221 Bye"}), Stop::None, "", false, 2, 1,
         "Outcome unknown: Answer to the end of the message: 221 Bye", 1, 2},
        {"dot, answered without a code", fault({"--bad-reply-at", "eod"}), Stop::None, "", false, 2, 1,
         "Outcome unknown: Answer to the end of the message: Hello, this is not SMTP", 1, 2},
        {"dot, refused for now", fault({"--refuse-data", "451"}), Stop::None, "", true, 0, 1, "451 Message refused", 0, 1},
        {"QUIT, closed", fault({"--drop-at", "quit"}), Stop::None, "", false, 1, 0, "Sent successfully.", 1, 1},

        {"greeting, stopped", fault({"--silent-at", "greeting"}), Stop::Term, "silent greeting", false, 0, 1,
         kNotDelivered, 0, 1},
        {"HELO, stopped", fault({"--silent-at", "helo"}), Stop::Term, "silent helo", false, 0, 1, kNotDelivered, 0, 1},
        {"MAIL, stopped", fault({"--silent-at", "mail"}), Stop::Term, "silent mail", false, 0, 1, kNotDelivered, 0, 1},
        {"RCPT, stopped", fault({"--silent-at", "rcpt"}), Stop::Term, "silent rcpt", false, 0, 1, kNotDelivered, 0, 1},
        {"DATA, stopped", fault({"--silent-at", "data"}), Stop::Term, "silent data", false, 0, 1, kNotDelivered, 0, 1},
        {"text, stopped while the server reads no more", fault({"--stop-reading-in-text", "8192"}), Stop::Term,
         "stop reading in text 8192", true, 0, 1, kNotDelivered, 0, 1},
        {"dot, stopped while its answer is awaited", fault({"--silent-at", "eod"}), Stop::Term, "silent eod", true, 2, 1,
         kUnknown, 1, 2},
        {"QUIT, stopped", fault({"--silent-at", "quit"}), Stop::Term, "silent quit", false, 1, 0, "Sent successfully.", 1, 1},

        {"text, killed while the server reads no more", fault({"--stop-reading-in-text", "8192"}), Stop::Kill,
         "stop reading in text 8192", true, 0, 0, "", 0, 1},
        {"dot, killed while its answer is awaited", fault({"--silent-at", "eod"}), Stop::Kill, "silent eod", false, 0, 0,
         "Sending: the end of the message went to the mail server", 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec("DELETE FROM AuditTrail") && exec("DELETE FROM AuditTrail_Alarms")
                    && exec("DELETE FROM AuditTrail_Recepients"));
        SmtpSinkProcess sink;
        ASSERT_TRUE(sink.start(c.sink)) << sink.errorText().toStdString();
        SenderApiClient first;
        startSender(first, sink.port());
        ASSERT_EQ(call(first.proxy()->PushAlarm(MailerWorld::document(
                      MailerWorld::alarms(12, 17, c.large ? 3200 : 1, {"02", "05"})))), 1);
        QProcess &p = first.process();
        if (c.stop != Stop::None) {
            ASSERT_TRUE(sink.waitForLogLine(c.waitFor, 30000)) << sink.sessionLog().join(' ').toStdString();
            QElapsedTimer clock;
            clock.start();
            if (c.stop == Stop::Term)
                EXPECT_GT(sendSignalBurst(p.processId(), SIGTERM), 0);
            else
                ::kill(pid_t(p.processId()), SIGKILL);
            ASSERT_TRUE(p.waitForFinished(8000)) << clock.elapsed();
            if (c.stop == Stop::Term)
                EXPECT_EQ(p.exitCode(), 0);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowIs(c.status, c.tries); }, 30000))
            << scalar("SELECT MsgStatus || ',' || NumberOfTries || ',' || ErrorDescription FROM AuditTrail").toString().toStdString();
        EXPECT_TRUE(errorText().startsWith(c.text)) << errorText().toStdString();
        if (c.deliveries > 0)
            ASSERT_TRUE(sink.waitForDeliveries(c.deliveries));
        EXPECT_EQ(sink.deliveries().size(), c.deliveries);

        // The next try: a retry of the running sender, or the sender's next start.
        SenderApiClient next;
        if (c.stop == Stop::None) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return call(first.proxy()->SendPendingMessages()) == 1; }, 10000));
        } else {
            startSender(next, sink.port());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return count("AuditTrail", "SiteID = 12 AND MsgStatus = ?", {c.finalStatus}) == 1; }, 30000))
            << scalar("SELECT MsgStatus || ',' || NumberOfTries || ',' || ErrorDescription FROM AuditTrail").toString().toStdString();
        if (c.stop == Stop::Kill && c.finalStatus == 2)
            EXPECT_TRUE(errorText().startsWith("Outcome unknown: The sender ended after the end of the message went"))
                << errorText().toStdString();
        // A last run of the sender changes nothing more.
        SenderApiClient &running = c.stop == Stop::None ? first : next;
        const qsizetype runs = senderLog().count("NO NEW ALARMS");
        ASSERT_TRUE(QTest::qWaitFor([&] { return call(running.proxy()->SendPendingMessages()) == 1; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return senderLog().count("NO NEW ALARMS") > runs; }, 10000));
        EXPECT_TRUE(sink.waitForDeliveries(1));
        EXPECT_EQ(sink.deliveries().size(), 1) << "every message exactly once";
        EXPECT_EQ(count("AuditTrail", "SiteID = 12 AND MsgStatus = ?", {c.finalStatus}), 1);
        if (c.large && !sink.deliveries().isEmpty())
            EXPECT_GT(sink.deliveries().first().content.size(), 200000);
        EXPECT_TRUE(running.release(10000));
    }
}
