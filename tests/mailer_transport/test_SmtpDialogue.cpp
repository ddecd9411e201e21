// The own SMTP dialogue as scripted exchanges: what the server says, what goes back, and the result.
#include "SmtpDialogue.h"
#include "OmbrixFixture.h"
#include <gtest/gtest.h>

using namespace MailTransport;

namespace {
// The message as start() gets it. The dialogue must send it in two parts, the text after the 354
// and the final dot once the text is written, so text has to stay equal to block without its last
// three bytes.
const QByteArray block = "TEXT\r\n\r\n.\r\n";
const QByteArray text = "TEXT\r\n\r\n";

// An in with angle brackets is an event, anything else a reply line without its line end. An empty
// out is a check too: the dialogue must send nothing at that step.
struct Exchange {
    QByteArray in;   // a reply line, or "<close>", "<timeout>", "<stop>", "<text written>", "<dot written>"
    QByteArray out;  // what the dialogue sends back
};

// The script has to end at exactly the step that finishes the dialogue. In the table 0 is sent, 1
// ended with nothing delivered, 2 a failed try, 3 stopped before delivery, 4 refused with the
// server's text and 5 an unknown outcome.
struct Case {
    const char *name;
    QString replyAddress;
    QStringList recipients;
    QList<Exchange> script;
    qint32 result;
    QString errorText; // for result 4
};

const QStringList three = {QStringLiteral("r1@x.example"), QStringLiteral("r2@x.example"), QStringLiteral("r3@x.example")};
const QStringList two = {QStringLiteral("r1@x.example"), QStringLiteral("r2@x.example")};
const QString from = QStringLiteral("a@fuel.example");

// Ends with the first RCPT TO sent and not yet answered. It fits only cases with the reply address
// from and r1 as the first recipient; the HELO name is the part of from after the @.
QList<Exchange> upToRcpt()
{
    return {{"220 hi", "HELO fuel.example\r\n"}, {"250 ok", "MAIL FROM:<a@fuel.example>\r\n"},
            {"250 ok", "RCPT TO:<r1@x.example>\r\n"}};
}
// The left list comes in by value, so the append changes only a copy.
QList<Exchange> operator+(QList<Exchange> a, const QList<Exchange> &b) { a.append(b); return a; }
// One recipient up to the final "." written and acknowledged.
QList<Exchange> upToTheDot()
{
    // Queuing the dot and having it written are two events. Cases that need something to happen
    // between them spell out the steps and don't use this function.
    return upToRcpt() + QList<Exchange>{{"250 ok", "DATA\r\n"}, {"354 go", text}, {"<text written>", ".\r\n"},
                                        {"<dot written>", ""}};
}
const QStringList one = {QStringLiteral("r1@x.example")};
}

TEST(SmtpDialogue, ScriptedExchanges)
{
    // How a broken exchange is judged depends on how far the final dot got. A close while the text
    // goes out, or with the dot queued but not written, gives 2, as the server can't have the
    // whole message. Once the dot is written it gives 5, since the server may have taken it, and
    // after the 250 it gives 0. A stop follows the same line, with 3 in place of 2.
    const Case cases[] = {
        {"three recipients in order, result at the close", from, three,
         upToRcpt() + QList<Exchange>{{"250 ok", "RCPT TO:<r2@x.example>\r\n"}, {"250 ok", "RCPT TO:<r3@x.example>\r\n"},
                                      {"250 ok", "DATA\r\n"}, {"354 go", text}, {"<text written>", ".\r\n"},
                                      {"<dot written>", ""}, {"250 queued", "QUIT\r\n"}, {"221 bye", ""},
                                      {"<close>", ""}}, 0, {}},
        {"accepted data counts as sent when the close never comes", from, one,
         upToTheDot() + QList<Exchange>{{"250 queued", "QUIT\r\n"}, {"<timeout>", ""}}, 0, {}},
        {"a 250 before the server's side was seen to take the final dot counts as sent", from, one,
         upToRcpt() + QList<Exchange>{{"250 ok", "DATA\r\n"}, {"354 go", text}, {"<text written>", ".\r\n"},
                                      {"250 queued", "QUIT\r\n"}, {"<close>", ""}}, 0, {}},
        {"a refused recipient: the others get it once and it counts as sent", from, two,
         upToRcpt() + QList<Exchange>{{"550 no such user", "RCPT TO:<r2@x.example>\r\n"}, {"250 ok", "DATA\r\n"},
                                      {"354 go", text}, {"<text written>", ".\r\n"}, {"<dot written>", ""},
                                      {"250 queued", "QUIT\r\n"}, {"<close>", ""}}, 0, {}},
        {"every recipient refused: no data, 1", from, {QStringLiteral("r1@x.example")},
         upToRcpt() + QList<Exchange>{{"550 no such user", "QUIT\r\n"}}, 1, {}},
        {"MAIL FROM refused", from, two,
         {{"220 hi", "HELO fuel.example\r\n"}, {"250 ok", "MAIL FROM:<a@fuel.example>\r\n"},
          {"553 sender refused", "QUIT\r\n"}}, 4, QStringLiteral("553 sender refused")},
        {"DATA refused", from, {QStringLiteral("r1@x.example")},
         upToRcpt() + QList<Exchange>{{"250 ok", "DATA\r\n"}, {"554 no data", "QUIT\r\n"}}, 4, QStringLiteral("554 no data")},
        {"end of data refused", from, one, upToTheDot() + QList<Exchange>{{"451 try later", "QUIT\r\n"}}, 4,
         QStringLiteral("451 try later")},
        {"a refusal in the middle of the text: the final dot never goes", from, one,
         upToRcpt() + QList<Exchange>{{"250 ok", "DATA\r\n"}, {"354 go", text}, {"554 enough", ""}}, 4,
         QStringLiteral("Reply before the end of the message: 554 enough")},
        {"greeting refused", from, two, {{"554 go away", "QUIT\r\n"}}, 4, QStringLiteral("554 go away")},
        {"HELO refused", from, two, {{"220 hi", "HELO fuel.example\r\n"}, {"501 bad domain", "QUIT\r\n"}}, 4,
         QStringLiteral("501 bad domain")},
        {"a reply without a code ends it as a refusal", from, two,
         {{"220 hi", "HELO fuel.example\r\n"}, {"hello there", "QUIT\r\n"}}, 4, QStringLiteral("No SMTP reply: hello there")},
        {"close after the final dot was written: the outcome is unknown", from, one,
         upToTheDot() + QList<Exchange>{{"<close>", ""}}, 5, {}},
        {"no answer to the final dot: the outcome is unknown", from, one,
         upToTheDot() + QList<Exchange>{{"<timeout>", ""}}, 5, {}},
        {"221 in answer to the final dot: the outcome is unknown", from, one,
         upToTheDot() + QList<Exchange>{{"221 closing", ""}}, 5, {}},
        {"a line without a code in answer to the final dot: the outcome is unknown", from, one,
         upToTheDot() + QList<Exchange>{{"all done", "QUIT\r\n"}}, 5, {}},
        {"another positive code in answer to the final dot: the outcome is unknown", from, one,
         upToTheDot() + QList<Exchange>{{"252 maybe", "QUIT\r\n"}}, 5, {}},
        {"close while the text goes out: a failed try", from, one,
         upToRcpt() + QList<Exchange>{{"250 ok", "DATA\r\n"}, {"354 go", text}, {"<close>", ""}}, 2, {}},
        {"close with the final dot still on this side: a failed try", from, one,
         upToRcpt() + QList<Exchange>{{"250 ok", "DATA\r\n"}, {"354 go", text}, {"<text written>", ".\r\n"},
                                      {"<close>", ""}}, 2, {}},
        {"no progress of the text in time: a failed try", from, one,
         upToRcpt() + QList<Exchange>{{"250 ok", "DATA\r\n"}, {"354 go", text}, {"<timeout>", ""}}, 2, {}},
        {"a stop at RCPT TO: not delivered", from, two, upToRcpt() + QList<Exchange>{{"<stop>", ""}}, 3, {}},
        {"a stop while the text goes out: not delivered", from, one,
         upToRcpt() + QList<Exchange>{{"250 ok", "DATA\r\n"}, {"354 go", text}, {"<stop>", ""}}, 3, {}},
        {"a stop after the final dot was written: the outcome is unknown", from, one,
         upToTheDot() + QList<Exchange>{{"<stop>", ""}}, 5, {}},
        {"a stop after QUIT: the known result", from, one,
         upToTheDot() + QList<Exchange>{{"250 queued", "QUIT\r\n"}, {"<stop>", ""}}, 0, {}},
        {"close at DATA, before the data went out", from, {QStringLiteral("r1@x.example")},
         upToRcpt() + QList<Exchange>{{"250 ok", "DATA\r\n"}, {"<close>", ""}}, 2, {}},
        {"no reply in time", from, two, upToRcpt() + QList<Exchange>{{"<timeout>", ""}}, 2, {}},
        {"silent greeting", from, two, {{"<timeout>", ""}}, 2, {}},
        {"221 before the end", from, two, {{"220 hi", "HELO fuel.example\r\n"}, {"221 closing", ""}}, 1, {}},
        {"no recipients: QUIT after MAIL FROM, 1 at the close", from, {},
         {{"220 hi", "HELO fuel.example\r\n"}, {"250 ok", "MAIL FROM:<a@fuel.example>\r\n"}, {"250 ok", "QUIT\r\n"},
          {"221 bye", ""}, {"<close>", ""}}, 1, {}},
        {"reply address without @", QStringLiteral("nobody"), {},
         {{"220 hi", "HELO nobody\r\n"}, {"250 ok", "MAIL FROM:<nobody>\r\n"}, {"250 ok", "QUIT\r\n"}, {"<close>", ""}}, 1, {}},
        {"line breaks in addresses never split a command", QStringLiteral("a@b.example\r\nRSET"),
         {QStringLiteral("r@x.example\r\nDATA")},
         {{"220 hi", "HELO b.example  RSET\r\n"}, {"250 ok", "MAIL FROM:<a@b.example  RSET>\r\n"},
          {"250 ok", "RCPT TO:<r@x.example  DATA>\r\n"}, {"<close>", ""}}, 2, {}},
    };
    for (const Case &c : cases) {
        SmtpDialogue d;
        d.start(c.replyAddress, c.recipients, block);
        // Lives outside the loop because each step first checks the one before it and the checks
        // at the end read the last one. A fresh Step has to be unfinished.
        SmtpDialogue::Step step;
        for (qsizetype i = 0; i < c.script.size(); ++i) {
            const Exchange &e = c.script.at(i);
            // Catches a dialogue that finishes with script left over. ASSERT leaves the whole
            // test, so the cases after this one don't run, while the EXPECT checks below let them
            // go on.
            ASSERT_FALSE(step.finished) << c.name << ": finished before step " << i;
            if (e.in == "<close>")
                step = d.onClosed();
            else if (e.in == "<timeout>")
                step = d.onTimeout();
            else if (e.in == "<stop>")
                step = d.onStop();
            else if (e.in == "<text written>")
                step = d.onTextWritten();
            else if (e.in == "<dot written>") {
                // This call gives no step to check, so the old one is cleared. Otherwise the dot
                // and the dataEnd of the step before would still be there and fail against the
                // empty out.
                d.onDotWritten();
                step = {};
            }
            else {
                // A new reader for each line keeps the replies apart. The reader completes a reply
                // only at its line end, which the script leaves off; a line without a code also
                // gives one reply, with code -1, and so "hello there" gets to the dialogue.
                SmtpReplyReader reader;
                const QList<SmtpReply> replies = reader.feed(e.in + "\r\n");
                ASSERT_EQ(replies.size(), 1);
                step = d.onReply(replies.first());
            }
            EXPECT_EQ(step.send, e.out) << c.name << ", step " << i;
            // Must be set at the step that sends the final dot and at no other.
            EXPECT_EQ(step.dataEnd, e.in == "<text written>") << c.name << ", step " << i;
        }
        // A refused greeting finishes in the same step that sends QUIT, without waiting for the
        // 221. After accepted data the dialogue goes on past QUIT until a close, a timeout or a
        // stop.
        EXPECT_TRUE(step.finished) << c.name;
        EXPECT_EQ(step.result, c.result) << c.name;
        if (c.result == resultServerError)
            EXPECT_EQ(step.errorText, c.errorText) << c.name;
        EXPECT_EQ(d.state(), emState_Done) << c.name;
    }
}

// The refused recipients are kept for the report, each with the server's reply; the long wait
// applies to the end of the data only.
TEST(SmtpDialogue, RefusedRecipientsAreReportedAndOnlyTheDataEndWaitsLong)
{
    SmtpDialogue d;
    d.start(from, three, block);
    SmtpReplyReader reader;
    // One reader serves all the replies, so each line must be a complete reply, or first() would
    // meet an empty list.
    const auto reply = [&](const QByteArray &line) { return d.onReply(reader.feed(line + "\r\n").first()); };
    // Each reply brings out the next command, so after these four the RCPT TO for r2 is waiting
    // for its answer.
    for (const QByteArray &line : {QByteArray("220 hi"), QByteArray("250 ok"), QByteArray("250 ok"), QByteArray("250 ok")})
        reply(line); // greeting, HELO, MAIL FROM, the first RCPT TO
    // Refuses r2; the 250 after it accepts r3, the last recipient, and brings out DATA.
    reply("550 No such user here");
    reply("250 ok");
    EXPECT_FALSE(d.awaitingDataEnd());
    EXPECT_EQ(reply("354 go").send, text);
    EXPECT_FALSE(d.awaitingDataEnd()); // the text is going out: the ordinary wait
    EXPECT_EQ(d.dataPhase(), SmtpDialogue::DataPhase::Text);
    d.onDotWritten(); // before the final dot is queued: nothing
    EXPECT_EQ(d.dataPhase(), SmtpDialogue::DataPhase::Text);
    EXPECT_EQ(d.onTextWritten().send, ".\r\n");
    EXPECT_TRUE(d.onTextWritten().send.isEmpty()); // once
    // The same call did nothing above; now that onTextWritten() has queued the dot, it starts the
    // long wait.
    d.onDotWritten();
    EXPECT_TRUE(d.awaitingDataEnd());
    const SmtpDialogue::Step quit = reply("250 queued");
    EXPECT_EQ(quit.send, "QUIT\r\n");
    EXPECT_FALSE(d.awaitingDataEnd());
    EXPECT_EQ(d.refusedRecipients(), QStringList{QStringLiteral("r2@x.example (550 No such user here)")});
    // The refusal of r2 doesn't lower the result, as r1 and r3 were accepted and the data was
    // taken.
    EXPECT_EQ(d.onClosed().result, resultSent);
    EXPECT_EQ(TransportSettings().dataEndTimeoutMs, 10 * 60 * 1000);
    // Starting again on the same object must drop the refusals of the message before, or they
    // would show up in the next report.
    d.start(from, two, block);
    EXPECT_TRUE(d.refusedRecipients().isEmpty());
}

// The greeting state shares the fallback text with unknown numbers such as 42, so the name alone
// can't tell the two apart.
TEST(SmtpDialogue, StateNames)
{
    EXPECT_EQ(GetSmtpStateName(emState_Greeting), QStringLiteral("Unregistered EMail State"));
    EXPECT_EQ(GetSmtpStateName(emState_AddReceipt), QStringLiteral("Add Receipt"));
    EXPECT_EQ(GetSmtpStateName(emState_Done), QStringLiteral("Done"));
    EXPECT_EQ(GetSmtpStateName(42), QStringLiteral("Unregistered EMail State"));
}
