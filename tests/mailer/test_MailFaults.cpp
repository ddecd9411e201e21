// The own SMTP dialogue at every stage against a server that fails there, with and without a
// stop or a kill of the real ombrix_eMS: the audit trail's result and the copies each recipient got
// after the fault, then after the next try (the retry, or the next start of the sender). Only an
// answer settles a message: one whose final dot went out unanswered is tried again under the
// failure rule with the same Message-ID, and may arrive twice, which its row then says. Then the
// intake, long labels and a long statement on a stop.
#include "MailFaultsFixture.h"
#include <QDir>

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
    printCopies("plain");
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
// The intake stores a document whole or not at all. One alarm of five that the database refuses
// (a rule of the database): the answer is a failure naming it, nothing of the document is stored
// or sent, and the refusal is reported once however often the document is offered. With the
// database locked every alarm is named. Once the cause is gone the same document goes in whole,
// and each alarm reaches the recipients once.
TEST_F(MailFaultsTest, TheIntakeStoresADocumentWholeOrNotAtAll)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    startSender(sink.port());
    ASSERT_TRUE(exec("CREATE TRIGGER refuse_device_2 BEFORE INSERT ON NewAlarms WHEN CAST(NEW.DeviceID AS INTEGER) = 2 "
                     "BEGIN SELECT RAISE(ABORT, 'device 2 refused'); END"));
    const QString doc = MailerWorld::document(MailerWorld::alarms(12, 17, 5, {"02", "05"}));
    auto push = [&] {
        QDBusPendingReply<int, QList<int>> r = sender.proxy()->PushAlarmNamingUnstored(doc);
        r.waitForFinished();
        EXPECT_FALSE(r.isError()) << r.error().message().toStdString();
        return r.isError() ? std::pair<int, QList<int>>{-1, {}} : std::pair{r.argumentAt<0>(), r.argumentAt<1>()};
    };
    // Error-log entries of the sender that name the trigger's refusal.
    auto reports = [&](const char *text) {
        int n = 0;
        for (const QFileInfo &f : QDir(env().path("log")).entryInfoList({"*.txt"}, QDir::Files)) {
            QFile file(f.filePath());
            if (f.fileName() != "ombrix_eMS_output.txt" && file.open(QIODevice::ReadOnly))
                n += int(file.readAll().count(text));
        }
        return n;
    };
    EXPECT_EQ(push(), (std::pair<int, QList<int>>{0, {1}})) << "device 2 named, none stored";
    EXPECT_EQ(call(sender.proxy()->PushAlarm(doc)), 0);
    EXPECT_EQ(push(), (std::pair<int, QList<int>>{0, {1}}));
    EXPECT_EQ(senderLogCount("ALARM NOT STORED: SiteID: 12, DeviceID: 2"), 3);
    EXPECT_EQ(senderLogCount("PUSH ALARM HAS FAILED - NONE OF THE 5 ALARMS OF SITE 12 STORED, 1 REFUSED"), 3);
    EXPECT_EQ(reports("device 2 refused"), 1) << "one report for the three offers";
    // A packaging run finds nothing: no message, nothing sent.
    const qsizetype runs = senderLog().count("NO NEW ALARMS");
    ASSERT_TRUE(QTest::qWaitFor([&] { return call(sender.proxy()->SendPendingMessages()) == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return senderLog().count("NO NEW ALARMS") > runs; }, 10000));
    EXPECT_EQ(count("NewAlarms"), 0);
    EXPECT_EQ(count("AuditTrail"), 0);
    EXPECT_TRUE(sink.deliveries().isEmpty());
    ASSERT_TRUE(exec("DROP TRIGGER refuse_device_2"));

    {
        DatabaseLock lock;
        ASSERT_TRUE(lock.take());
        EXPECT_EQ(push(), (std::pair<int, QList<int>>{0, {0, 1, 2, 3, 4}}));
    }
    EXPECT_EQ(push(), (std::pair<int, QList<int>>{1, {}}));
    ASSERT_TRUE(sink.waitForDeliveries(1));
    EXPECT_EQ(count("AuditTrail_Alarms"), 5);
    EXPECT_EQ(copies(sink), each(1));
    for (int device = 1; device <= 5; ++device)
        EXPECT_EQ(sink.deliveries().at(0).content.count(QStringLiteral("Device %1").arg(device).toLatin1()), 1) << device;
}

namespace {
// The text a reader's program shows: the header block unfolded (encoded words decoded), the body
// decoded from quoted-printable when it says so.
QByteArray fromQuotedPrintable(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != '=') {
            out += text.at(i);
        } else if (text.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else {
            out += char(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return out;
}

QByteArray headerValue(const QByteArray &content, const QByteArray &name)
{
    const QByteArray head = content.left(content.indexOf("\r\n\r\n") + 2);
    const qsizetype from = head.indexOf("\r\n" + name + ": ") >= 0 ? head.indexOf("\r\n" + name + ": ") + 2
                         : head.startsWith(name + ": ")          ? 0
                                                                 : -1;
    if (from < 0)
        return {};
    qsizetype end = head.indexOf("\r\n", from);
    while (end >= 0 && end + 2 < head.size() && (head.at(end + 2) == ' ' || head.at(end + 2) == '\t'))
        end = head.indexOf("\r\n", end + 2);
    QByteArray value = head.mid(from + name.size() + 2, end - from - name.size() - 2);
    value.replace("\r\n", "");
    // Encoded words side by side (RFC 2047, 6.2): the blanks between them are not part of the text.
    static const QRegularExpression word("=\\?[^?]+\\?Q\\?([^?]*)\\?=\\s*");
    QByteArray decoded;
    qsizetype at = 0;
    const QString v = QString::fromLatin1(value);
    for (auto it = word.globalMatch(v); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        decoded += value.mid(at, m.capturedStart() - at);
        decoded += fromQuotedPrintable(m.captured(1).toLatin1().replace('_', ' '));
        at = m.capturedEnd();
    }
    return decoded + value.mid(at);
}

int longestLine(const QByteArray &content)
{
    int longest = 0;
    for (const QByteArray &line : content.split('\n'))
        longest = qMax(longest, int(line.size()) - (line.endsWith('\r') ? 1 : 0));
    return longest;
}
}

// A 5,000-character device label (words, then one run of 1,200 characters without a blank) and a
// site label of 1,500 characters without a blank: on both roads every line the server gets is at
// most 998 characters, and the reader sees the label and the subject whole.
TEST_F(MailFaultsTest, LongLabelsArriveWholeWithShortLines)
{
    QString label;
    while (label.size() < 3800)
        label += QStringLiteral("Tank-%1 level = high. ").arg(label.size());
    label += QString(1200, QLatin1Char('x'));
    label = label.left(5000);
    const QString site = QString(1500, QLatin1Char('S'));
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET Label = ? WHERE [Site ID] = 12", {site}));
    for (const Road road : {Road::Plain, Road::Tls}) {
        SCOPED_TRACE(road == Road::Tls ? "encrypted" : "plain");
        SmtpSinkProcess sink;
        ASSERT_TRUE(startSink(sink, road, {})) << sink.errorText().toStdString();
        SenderApiClient client;
        start(client, sink, road);
        MailDocuments::AlarmEvents doc = MailerWorld::alarms(12, 17, 1, {"02", "05"});
        doc.alarms[0].deviceText = label;
        ASSERT_EQ(call(client.proxy()->PushAlarm(MailerWorld::document(doc))), 1);
        ASSERT_TRUE(sink.waitForDeliveries(1, 30000)) << trail().toStdString();
        const QByteArray content = sink.deliveries().first().content;
        EXPECT_LE(longestLine(content), 998);
        const qsizetype bodyAt = content.indexOf("\r\n\r\n") + 4;
        ASSERT_GT(bodyAt, 4);
        const QByteArray body = headerValue(content, "Content-Transfer-Encoding") == "quoted-printable"
                                  ? fromQuotedPrintable(content.mid(bodyAt))
                                  : content.mid(bodyAt);
        EXPECT_TRUE(body.contains(label.toLatin1())) << "the label whole";
        EXPECT_TRUE(body.contains("\r\n" + site.toLatin1() + "\r\n"));
        EXPECT_EQ(headerValue(content, "Subject"), site.toLatin1() + "/Main St 1  High");
        EXPECT_TRUE(client.release(10000));
        ASSERT_TRUE(exec("DELETE FROM AuditTrail"));
    }
}
// A packaging statement that runs long (here a rule of the database that does much work for each
// message written) ends on SIGTERM within 3 s; the run is undone whole, and the next start
// packages and sends the alarm once.
TEST_F(MailFaultsTest, ALongStatementEndsOnAStop)
{
    ASSERT_TRUE(exec("CREATE TABLE slow_rows (n INTEGER)"));
    ASSERT_TRUE(exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000) "
                     "INSERT INTO slow_rows SELECT x FROM c"));
    ASSERT_TRUE(exec("CREATE TRIGGER slow_message AFTER INSERT ON AuditTrail BEGIN "
                     "SELECT count(*) FROM slow_rows a, slow_rows b, slow_rows c; END"));
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    SenderApiClient first, next;
    start(first, sink, Road::Plain);
    const int runs = senderLogCount("NewAlarms RecordCount: ");
    ASSERT_EQ(pushSite12(first, 1), "1");
    ASSERT_TRUE(waitForSenderLog("NewAlarms RecordCount: ", runs + 1));
    QTest::qWait(300); // inside the statement by now
    QElapsedTimer clock;
    clock.start();
    EXPECT_GT(sendSignalBurst(first.process().processId(), SIGTERM), 0);
    ASSERT_TRUE(first.process().waitForFinished(8000));
    EXPECT_LT(clock.elapsed(), 3000) << "the stop waited on the statement";
    EXPECT_EQ(count("AuditTrail"), 0) << "the run is undone whole";
    EXPECT_EQ(count("NewAlarms"), 1);
    ASSERT_TRUE(exec("DROP TRIGGER slow_message"));
    start(next, sink, Road::Plain);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowIs(1, 0); }, 30000)) << trail().toStdString();
    lastRunChangesNothing(next, sink, 1);
    EXPECT_TRUE(next.release(10000));
}
