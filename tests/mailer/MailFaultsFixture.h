#pragma once
// The fault cases of the mail roads against the real ombrix_eMS and smtpsink (see the test files):
// a case's fault, the stop or kill, the audit trail after it, and the copies each recipient got.
#include "DatabaseLock.h"
#include "SenderRoadFixture.h"
#include "SignalBurst.h"
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>

namespace MailFaults {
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

inline const char *kNotDelivered = "The sender stopped before the end of the message was written";
inline const char *kUnknown = "Outcome unknown";
inline const char *kMarked = "Sending: the end of the message went to the mail server";

inline QStringList fault(QStringList args) { return args << "--fault-sessions" << "1"; }

// A stop (SIGTERM) and a kill at every stage: the same rows on both roads; `hello` names the
// greeting command's cases.
inline std::vector<Case> stoppedAndKilled(const char *hello, const char *helloKilled)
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
inline QStringList &copiesTable()
{
    static QStringList rows;
    return rows;
}
}

using namespace MailFaults;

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
    // An empty audit trail, the sink with its fault, a sender on it, one alarm of site 12 pushed,
    // and the other program's lock taken once the sink logs `lockAt`.
    void startLocked(SmtpSinkProcess &sink, SenderApiClient &client, Road road, const QStringList &fault,
                     const char *lockAt, DatabaseLock &lock)
    {
        ASSERT_TRUE(exec("DELETE FROM AuditTrail") && exec("DELETE FROM AuditTrail_Alarms")
                    && exec("DELETE FROM AuditTrail_Recepients"));
        ASSERT_TRUE(startSink(sink, road, fault)) << sink.errorText().toStdString();
        start(client, sink, road);
        ASSERT_EQ(pushSite12(client, 1), "1");
        ASSERT_TRUE(sink.waitForLogLine(lockAt, 30000)) << sink.sessionLog().join(' ').toStdString();
        ASSERT_TRUE(lock.take());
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
    void sameMessageIdAtEveryTry(const SmtpSinkProcess &sink, int logFrom)
    {
        QStringList ids;
        const QRegularExpression named("GOES AS Message-ID: (<[^>]+>)");
        for (const QString &line : senderLog().mid(logFrom))
            if (const QRegularExpressionMatch m = named.match(line); m.hasMatch())
                ids << m.captured(1);
        ASSERT_FALSE(ids.isEmpty());
        ids.removeDuplicates();
        EXPECT_EQ(ids.size(), 1) << ids.join(' ').toStdString();
        for (const SmtpSinkProcess::Delivery &d : sink.deliveries())
            EXPECT_TRUE(d.content.contains("\r\nMessage-ID: " + ids.first().toLatin1() + "\r\n")) << ids.first().toStdString();
    }
    void runCase(const Case &c, Road road);
    // Prints the copies table of the cases run so far, and starts a new one.
    static void printCopies(const char *road);
};
