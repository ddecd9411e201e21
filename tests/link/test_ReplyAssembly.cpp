#include "EngineFixture.h"
#include "ReplyAssembly.h"
#include "ReplyBuilder.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "parser.h"
#include <QRandomGenerator>

namespace rb = ReplyBuilder;

namespace {
QByteArray inventory()
{
    QByteArray data;
    for (int t = 1; t <= 2; ++t) data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.5f * t) + rb::single(900) + rb::single(50);
    return rb::computer("i20100", data);
}
}

class Assembly : public EngineTest {
protected:
    // Feeds the answer to one request in the given pieces; returns what was dispatched.
    QByteArrayList feed(int requestType, const QString &command, const QByteArray &answer, const QList<qsizetype> &cuts)
    {
        QByteArrayList seen;
        parser::setDecoderObserver([](const parser::DecoderCall &) { return false; });
        QMetaObject::Connection watch = QObject::connect(engine.get(), &RequestEngine::replyAssembled,
                                                         [&seen](int, const QByteArray &r) { seen << r; });
        engine->addRequests(requestType, command);
        qsizetype from = 0;
        for (qsizetype cut : cuts) {
            link->deliver(answer.mid(from, cut - from));
            from = cut;
        }
        link->deliver(answer.mid(from));
        parser::setDecoderObserver({});
        QObject::disconnect(watch);
        EXPECT_FALSE(engine->state().bRequestInProcess);
        return seen;
    }
};

// Whatever pieces the transport cuts a reply into, the same reply is decoded once.
TEST_F(Assembly, SameRepliesForAnySplit)
{
    struct Case {
        int requestType;
        const char *command;
        QByteArray answer;
        QByteArray decoded;
    };
    const QByteArray display = QByteArray(rb::display("I20100", {"TANK 1   1000", "TANK 2   2000"})).replace('\n', "");
    const QByteArray inv = inventory();
    const Case cases[] = {
        {RequestType::ManualCollect, "i20100", inv, inv},
        {RequestType::ManualCollect, "i20100", "junk" + inv, inv},      // text before the SOH goes
        {RequestType::ManualCollect, "i20100", inv + "\x02tail", inv},  // and text after the end
        {RequestType::TankRefresh, "I20100", display, display},
        {RequestType::TankRefresh, "i20100", QByteArray(inv).insert(9, "\n\n"), inv}, // line feeds go
    };
    linkUp();
    QRandomGenerator random(20261216);
    for (const Case &c : cases) {
        for (qsizetype cut = 1; cut < c.answer.size(); ++cut)
            ASSERT_EQ(feed(c.requestType, c.command, c.answer, {cut}), QByteArrayList{c.decoded}) << c.command << " cut " << cut;
        for (int round = 0; round < 50; ++round) {
            QList<qsizetype> cuts;
            for (qsizetype at = 0;;) {
                at += 1 + random.bounded(12);
                if (at >= c.answer.size()) break;
                cuts << at;
            }
            ASSERT_EQ(feed(c.requestType, c.command, c.answer, cuts), QByteArrayList{c.decoded}) << c.command;
        }
    }
}

TEST_F(Assembly, ModelM2AndShortAnswers)
{
    linkUp();
    const QByteArray m2 = rb::m2("100", "0102");
    EXPECT_EQ(feed(RequestType::TankRefresh, "100", m2, {3, 8}), QByteArrayList{m2});
    // Fewer than 10 characters with the end character: the request ends without decoding.
    EXPECT_TRUE(feed(RequestType::TankRefresh, "100", "\x01" "100\x03", {2}).isEmpty());
    EXPECT_TRUE(engine->queue().isEmpty());
}

TEST_F(Assembly, IncompleteUntilTheEndCharacter)
{
    linkUp();
    const QByteArray inv = inventory();
    engine->addRequests(RequestType::ManualCollect, "i20100");
    link->deliver(inv.chopped(1));
    EXPECT_TRUE(engine->state().bRequestInProcess);
    link->deliver(inv.right(1));
    EXPECT_FALSE(engine->state().bRequestInProcess);
    EXPECT_EQ(count("[Inventory Data]"), 2);
}

// A piece that arrives while a reply is being handled is kept, not dropped.
TEST_F(Assembly, PieceArrivingDuringHandlingIsKept)
{
    linkUp();
    link->answerAtOnce = true; // the second answer comes while the first reply is being finished
    int sent = 0;
    link->respond = [&sent](const QByteArray &) { return ++sent == 2 ? inventory() : QByteArray(); };
    engine->addRequests(RequestType::ManualCollect, "i20100&&i20100");
    link->deliver(inventory());
    EXPECT_EQ(link->written.size(), 2);
    EXPECT_TRUE(engine->queue().isEmpty());
    EXPECT_FALSE(engine->state().bRequestInProcess);
}

// A capture-only request waits for the computer end string, not the one of the request before.
TEST_F(Assembly, CaptureOnlyRequestWaitsForItsOwnEndString)
{
    CurrentSite().DisplayETX = QStringLiteral("\x04");
    CurrentSite().ComputerETX = QStringLiteral("\x03");
    engine->state().CurrentPollingItem.Found = true;
    engine->state().CurrentPollingItem.DataType = QStringLiteral("0");
    linkUp();
    const QByteArray display = QByteArray(rb::display("I20100", {"TANK 1"}, "\x04")).replace('\n', "");
    EXPECT_EQ(feed(RequestType::TankRefresh, "I20100", display, {}), QByteArrayList{display});
    const QByteArray inv = inventory();
    EXPECT_EQ(feed(RequestType::PollTextFile, "Ai20100", inv, {5}), QByteArrayList{inv});
}

TEST_F(Assembly, RefusedReplyIsTracedWithItsReason)
{
    linkUp();
    rb::Computer bad;
    bad.checksumDelta = 1;
    engine->addRequests(RequestType::TankRefresh, "i20100");
    link->deliver(bad.build());
    EXPECT_TRUE(traceText().contains("Reply refused: checksum")) << traceText().toStdString();
    EXPECT_TRUE(engine->queue().isEmpty()); // requester 0 drops the bad reply
}

struct LineCase {
    int requestType;
    QByteArrayList pieces;
    QStringList lines;
    QByteArray left;
};

TEST_F(Assembly, TerminalAndReportLines)
{
    const QByteArray hundred(100, 'x');
    const LineCase cases[] = {
        {RequestType::Terminal, {"\x01" "ABC\rDEF\r"}, {"\x01" "ABC", "DEF"}, ""},
        {RequestType::Reports, {hundred}, {QString(80, 'x')}, QByteArray(20, 'x')},
        {RequestType::Terminal, {hundred + "\r"}, {QString(100, 'x')}, ""},
    };
    linkUp();
    for (const LineCase &c : cases) {
        host.terminal.clear();
        host.reports.clear();
        engine->clearRequestList();
        engine->addRequests(c.requestType, "I11100");
        for (const QByteArray &p : c.pieces) link->deliver(p);
        const QStringList &got = c.requestType == RequestType::Terminal ? host.terminal : host.reports;
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(engine->state().ReplyBuffer, c.left);
    }
}

// The bound of one reply: a reply that completes, however much came before it in its piece, is
// kept; bytes past the bound without an end are cut, said once, and what keeps coming without an
// end string neither puts the reply time-out off nor clears the alarm.
TEST_F(Assembly, TheBoundOfOneReply)
{
    linkUp();
    const QByteArray inv = inventory();
    const QByteArray noise(ReplyAssembly::kMaxReplyBytes + 10, 'x');
    for (const QList<qsizetype> &cuts : {QList<qsizetype>{}, QList<qsizetype>{100}, QList<qsizetype>{ReplyAssembly::kMaxReplyBytes - 5}})
        EXPECT_EQ(feed(RequestType::ManualCollect, "i20100", noise + inv, cuts), QByteArrayList({inv}))
            << (cuts.isEmpty() ? 0 : cuts.first());
    EXPECT_TRUE(host.lines.filter("without its end").isEmpty()) << host.lines.join('\n').toStdString();

    engine->addRequests(RequestType::ManualCollect, "i20100");
    engine->state().bCommAlarm = true;
    engine->state().SecondsSinceDataReceived = 7;
    for (int i = 0; i < 3; ++i) link->deliver(noise);
    link->deliver(QByteArray(1000, 'y'));
    EXPECT_EQ(host.lines.filter("*The reply to i20100 passed").size(), 1) << host.lines.join('\n').toStdString();
    EXPECT_EQ(engine->state().SecondsSinceDataReceived, 7);
    EXPECT_TRUE(engine->state().bCommAlarm);
    EXPECT_TRUE(engine->state().bRequestInProcess);
    EXPECT_LE(engine->state().ReplyBuffer.size(), ReplyAssembly::kMaxReplyBytes);
    // A complete reply still ends the request.
    link->deliver(inv);
    EXPECT_FALSE(engine->state().bRequestInProcess);
    EXPECT_FALSE(engine->state().bCommAlarm);
}
