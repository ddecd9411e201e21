// The own SMTP dialogue against smtpsink on loopback.
#include "MessageText.h"
#include "SmtpSinkProcess.h"
#include "TransportTestMessage.h"
#include <QSignalSpy>
#include "OmbrixFixture.h"
#include <gtest/gtest.h>

using namespace MailTransport;

// Compares the whole path from message to server: envelope, headers and body. This works only
// because the date and message id are fixed.
TEST(OwnDialogue, ThreeRecipientsArriveWithTheExactEnvelopeAndText)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    frmEmailProcessor processor;
    // The sink's port is asked for after start has succeeded.
    const TransportSettings settings = localSettings(sink.port());
    OutgoingMessage message = threeRecipientMessage(41);
    message.messageId = "<41.test@fuel.example>";
    const SendResult r = sendAndWait(processor, settings, message);
    ASSERT_TRUE(r.accepted && r.reported);
    EXPECT_EQ(r.msgId, 41);
    EXPECT_EQ(r.code, resultSent);
    const QList<SmtpSinkProcess::Delivery> d = sink.deliveries();
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d[0].helo, QStringLiteral("fuel.example"));
    EXPECT_EQ(d[0].mailFrom, QStringLiteral("alarms@fuel.example"));
    EXPECT_EQ(d[0].rcptTos, (QStringList{QStringLiteral("ann@example.org"), QStringLiteral("bob@example.org"),
                                          QStringLiteral("cyd@example.org")}));
    // The data arrives as built; the wire's own empty line before "." is part of it.
    EXPECT_EQ(d[0].content, SendMessageText(settings, message).toLatin1() + "\r\n");
    // Bob has no name, so his entry is the bare address in angle brackets, while the others put
    // the name directly before it.
    EXPECT_TRUE(d[0].content.startsWith("Date: Mon, 4 Mar 2024 09:30:00 +0000\r\nMessage-ID: <41.test@fuel.example>\r\n"
                                        "MIME-Version: 1.0\r\nFrom: alarms@fuel.example\r\n"
                                        "To: Ann<ann@example.org>, <bob@example.org>, Cyd<cyd@example.org>\r\n"));
    EXPECT_EQ(processor.emailState(), emState_Done);
}

// In SMTP a line holding only a dot ends the data, so such a line has to be doubled on the wire
// and made single again by the receiver. The label puts one at the start of the body, the alarm
// description one in the middle; a send that failed to double them would cut the message short.
TEST(OwnDialogue, SiteLabelDotArrivesWhole)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    frmEmailProcessor processor;
    OutgoingMessage message = threeRecipientMessage();
    message.header.SiteLabel = QStringLiteral(".");
    message.alarms[0].AlarmVerboseDescription = QStringLiteral("first\n.\nlast");
    const SendResult r = sendAndWait(processor, localSettings(sink.port()), message);
    ASSERT_TRUE(r.reported);
    EXPECT_EQ(r.code, resultSent);
    ASSERT_TRUE(sink.waitForDeliveries(1));
    const QByteArray content = sink.deliveries().first().content;
    EXPECT_TRUE(content.contains("\r\nSubject: ./MAIN ST  Leaks\r\n"));
    EXPECT_TRUE(content.contains("\r\n\r\n.\r\nMAIN ST\r\n"));
    // Only the first line of the description is indented, so its dot really does stand alone on a
    // line.
    EXPECT_TRUE(content.contains("\r\n    first\r\n.\r\nlast\r\n"));
}

TEST(OwnDialogue, EachFailureOfTheServerGivesItsCode)
{
    struct Case {
        const char *name;
        QStringList sink;
        qint32 code;
        const char *text;   // part of GetLastESMTPErrorMsg for code 4
        int deliveries;     // -1: not looked at
    };
    // The moment of failure decides the code. Before the final dot has gone out, a lost or silent
    // connection is resultConnection and nothing was delivered. After it, the server may already
    // have the message, so silence, a drop, a 221 or an unreadable line gives
    // resultOutcomeUnknown. Once the data is accepted, trouble at QUIT no longer changes
    // resultSent. A refusal in reply to MAIL or the data is resultServerError with the server's
    // words.
    const Case cases[] = {
        {"one recipient refused", {"--refuse-rcpt", "bob@example.org"}, resultSent, "", 1},
        {"every recipient refused",
         {"--refuse-rcpt", "ann@example.org", "--refuse-rcpt", "bob@example.org", "--refuse-rcpt", "cyd@example.org"},
         resultRecipientList, "", 0},
        {"sender refused", {"--refuse-mail", "553"}, resultServerError, "553 Sender refused", 0},
        {"data refused for now", {"--refuse-data", "451"}, resultServerError, "451 Message refused", 0},
        {"data refused", {"--refuse-data", "554"}, resultServerError, "554 Message refused", 0},
        {"multi-line replies count once", {"--multiline"}, resultSent, "", 1},
        {"silent greeting", {"--silent-at", "greeting"}, resultConnection, "", 0},
        {"silent after the data", {"--silent-at", "eod"}, resultOutcomeUnknown, "", 1},
        {"silent after QUIT", {"--silent-at", "quit"}, resultSent, "", 1},
        {"dropped at RCPT TO", {"--drop-at", "rcpt"}, resultConnection, "", 0},
        {"dropped at the end of the data", {"--drop-at", "eod"}, resultOutcomeUnknown, "", 1},
        {"dropped at QUIT", {"--drop-at", "quit"}, resultSent, "", 1},
        {"reset inside the text: the final dot never reached it", {"--close-in-text", "100"}, resultConnection, "", 0},
        {"221 in answer to the final dot", {"--reply-at", "eod", "221 Bye"}, resultOutcomeUnknown, "", 1},
        {"a line without a code in answer to the final dot", {"--bad-reply-at", "eod"}, resultOutcomeUnknown, "", 1},
        {"a reply without a code", {"--bad-reply-at", "mail"}, resultServerError, "No SMTP reply: Hello, this is not SMTP", 0},
        {"nothing listens", {"--no-listen"}, resultConnection, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new server and processor for each case keep deliveries and refusals from one case out
        // of the next.
        SmtpSinkProcess sink;
        ASSERT_TRUE(sink.start(c.sink)) << sink.errorText().toStdString();
        frmEmailProcessor processor;
        TransportSettings s = localSettings(sink.port());
        // Silent servers are sat out in full, so both waits drop to one second: one for ordinary
        // replies, one for the reply to the final dot.
        if (c.sink.contains(QStringLiteral("--silent-at"))) {
            s.replyTimeoutMs = 1000;
            s.dataEndTimeoutMs = 1000;
        }
        const SendResult r = sendAndWait(processor, s, threeRecipientMessage());
        ASSERT_TRUE(r.accepted && r.reported);
        EXPECT_EQ(r.code, c.code);
        if (c.code == resultServerError)
            EXPECT_EQ(processor.GetLastESMTPErrorMsg(), QString::fromLatin1(c.text));
        // The processor can report its result before the sink has recorded the delivery, so an
        // expected one is waited for before the exact count is checked.
        if (c.deliveries > 0)
            ASSERT_TRUE(sink.waitForDeliveries(c.deliveries));
        if (c.deliveries >= 0)
            EXPECT_EQ(sink.deliveries().size(), c.deliveries);
        // Refused recipients are listed, with the server's reply, only when the message went out
        // to the others. If every recipient is refused, the code says so and the list stays empty.
        if (c.code == resultSent && c.sink.contains(QStringLiteral("--refuse-rcpt")))
            EXPECT_EQ(processor.GetRefusedRecipients(r.msgId), QStringList{"bob@example.org (550 No such user here)"});
        else
            EXPECT_TRUE(processor.GetRefusedRecipients(r.msgId).isEmpty());
        // A failed send must leave the processor free for the next message too.
        EXPECT_FALSE(processor.isBusy());
    }
}

// A server that takes its time over the end of the data (it is delivering) is waited for far
// beyond the other replies' limit: the message counts as sent and goes out once.
TEST(OwnDialogue, TheEndOfTheDataIsAwaitedLongerThanOtherReplies)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start({"--slow-at", "eod", "2"})) << sink.errorText().toStdString();
    frmEmailProcessor processor;
    TransportSettings s = localSettings(sink.port());
    // Only the ordinary reply limit is shortened and dataEndTimeoutMs keeps its default. If the
    // final dot were timed by replyTimeoutMs, the result would be resultOutcomeUnknown.
    s.replyTimeoutMs = 500;
    const SendResult r = sendAndWait(processor, s, threeRecipientMessage(), 20000);
    ASSERT_TRUE(r.accepted && r.reported);
    EXPECT_EQ(r.code, resultSent);
    EXPECT_EQ(sink.deliveries().size(), 1);
}

// With nobody to send to, the dialogue still greets the server and names the sender, then quits
// without RCPT or DATA and reports resultRecipientList.
TEST(OwnDialogue, EmptyRecipientListGivesOne)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    frmEmailProcessor processor;
    OutgoingMessage message = threeRecipientMessage();
    message.recipients.clear();
    const SendResult r = sendAndWait(processor, localSettings(sink.port()), message);
    ASSERT_TRUE(r.reported);
    EXPECT_EQ(r.code, resultRecipientList);
    // The result may arrive before the server has logged the close, so the log is complete only
    // after this wait.
    ASSERT_TRUE(sink.waitForLogLine(QStringLiteral("close")));
    EXPECT_EQ(sink.sessionLog(), (QStringList{"connect", "command HELO", "command MAIL", "command QUIT", "close"}));
}

TEST(OwnDialogue, OneMessageAtATimeAndAPortThatIsNoNumberIsAFailedTry)
{
    SmtpSinkProcess sink;
    // The silent greeting keeps the first message under way long enough for the second to be
    // refused.
    ASSERT_TRUE(sink.start({"--silent-at", "greeting"})) << sink.errorText().toStdString();
    frmEmailProcessor processor;
    QSignalSpy spy(&processor, &frmEmailProcessor::messageDone);
    TransportSettings silent = localSettings(sink.port());
    silent.replyTimeoutMs = 1000;
    ASSERT_TRUE(processor.SendMessage(silent, threeRecipientMessage(1)));
    EXPECT_FALSE(processor.SendMessage(silent, threeRecipientMessage(2)));
    ASSERT_TRUE(spy.wait(10000));
    // The refused message 2 gives no signal; the one result belongs to message 1, whose wait for
    // the greeting ran out.
    EXPECT_EQ(spy.takeFirst(), (QVariantList{1, int(resultConnection)}));

    // No number, empty, above 65535 and zero: each is accepted and then reported as
    // resultConnection, so the caller sees an ordinary failed try and not a refusal.
    for (const QString &port : {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("70000"), QStringLiteral("0")}) {
        TransportSettings s = localSettings(sink.port());
        s.PortNumber = port;
        const SendResult r = sendAndWait(processor, s, threeRecipientMessage(3));
        ASSERT_TRUE(r.accepted && r.reported) << port.toStdString();
        EXPECT_EQ(r.code, resultConnection) << port.toStdString();
    }
    // accepted again after each failure
    EXPECT_EQ(sendAndWait(processor, silent, threeRecipientMessage(4)).msgId, 4);
}

TEST(OwnDialogue, ServerTestConnectsAndSendsNothing)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    // This sink only supplies a port on which nothing listens.
    SmtpSinkProcess closed;
    ASSERT_TRUE(closed.start({"--no-listen"})) << closed.errorText().toStdString();
    frmEmailProcessor processor;
    EXPECT_TRUE(processor.TestServer(QStringLiteral("127.0.0.1"), sink.port()));
    ASSERT_TRUE(sink.waitForLogLine(QStringLiteral("close")));
    // The exact log shows that the check ends with the connection: not even HELO is sent.
    EXPECT_EQ(sink.sessionLog(), (QStringList{"connect", "close"}));
    EXPECT_FALSE(processor.TestServer(QStringLiteral("127.0.0.1"), closed.port()));
    EXPECT_FALSE(processor.TestServer(QStringLiteral("127.0.0.1"), 0));
}

TEST(OwnDialogue, ServerTestDuringASendLeavesTheMessageAlone)
{
    // Two servers keep the check's connection apart from the mail's, so the delivery count belongs
    // to the message alone.
    SmtpSinkProcess mail, other;
    ASSERT_TRUE(mail.start()) << mail.errorText().toStdString();
    ASSERT_TRUE(other.start()) << other.errorText().toStdString();
    frmEmailProcessor processor;
    QSignalSpy spy(&processor, &frmEmailProcessor::messageDone);
    ASSERT_TRUE(processor.SendMessage(localSettings(mail.port()), threeRecipientMessage(9)));
    EXPECT_TRUE(processor.TestServer(QStringLiteral("127.0.0.1"), other.port()));
    // Events may already have run during TestServer, so the result can be there before the wait
    // begins.
    ASSERT_TRUE(spy.size() > 0 || spy.wait(10000));
    EXPECT_EQ(spy.first(), (QVariantList{9, int(resultSent)}));
    EXPECT_EQ(mail.deliveries().size(), 1);
}
