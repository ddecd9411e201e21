// Turns on the TCP dial-in line: raw callers on loopback addresses 127.0.0.x call the real
// listener; the line serves whoever calls when it is free, the waiting in the order their
// addresses asked, and logs every refusal and cut with the caller's address.
#include "DialInCallers.h"
#include "DialInLineLog.h"
#include "DialInProgramTest.h"
#include "SiteManagerFakes.h"
#include <QTcpSocket>

using SiteManagerFakes::waitUntil;

namespace {
// A caller from one loopback address; its call is served once the first request has come.
struct Peer {
    explicit Peer(int last)
        : from(QStringLiteral("127.0.0.%1").arg(last))
    {
    }
    void call(quint16 port)
    {
        socket = std::make_unique<QTcpSocket>();
        socket->bind(from);
        socket->connectToHost(QHostAddress::LocalHost, port);
        got.clear();
    }
    bool served()
    {
        if (socket)
            got += socket->readAll();
        return got.contains("\x01i50301");
    }
    bool closed() const { return !socket || socket->state() == QAbstractSocket::UnconnectedState; }
    void hangUp() { socket->disconnectFromHost(); }

    QHostAddress from;
    std::unique_ptr<QTcpSocket> socket;
    QByteArray got;
};
}

class DialInTurns : public DialInTest {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        port = startTcpPath();
        ASSERT_TRUE(service->tcp.isListening());
    }
    QStringList waiting() const
    {
        QStringList out;
        for (const QHostAddress &a : service->tcp.waitingCallers())
            out << a.toString();
        return out;
    }
    // The peer calls and is on the waiting list (at its end unless said otherwise).
    void callAndWait(Peer &p)
    {
        p.call(port);
        ASSERT_TRUE(waitUntil([&] { return waiting().contains(p.from.toString()); }, 5000)) << p.from.toString().toStdString();
    }
    // The one on the line hangs up; the next is served. The addresses served, in order.
    QStringList serveAll(std::vector<Peer *> peers)
    {
        QStringList order;
        while (!peers.empty()) {
            Peer *on = nullptr;
            waitUntil([&] {
                for (Peer *p : peers)
                    if (!p->closed() && p->served())
                        on = p;
                return on != nullptr;
            }, 5000);
            if (!on)
                return order;
            order << on->from.toString();
            on->hangUp();
            std::erase(peers, on);
            if (!waitUntil([&] { return on->closed(); }, 5000))
                return order << "a call did not end";
        }
        return order;
    }
    quint16 port = 0;
};

TEST(DialInCallers, AnAddressKeepsItsTicketUntilItHasTheLineForAnHourAfterItLastAsked)
{
    DialInCallers c;
    const QDateTime t0(QDate(2026, 5, 1), QTime(10, 0));
    const QHostAddress a(QStringLiteral("10.0.0.1")), b(QStringLiteral("10.0.0.2"));
    const quint64 ta = c.ask(a, t0), tb = c.ask(b, t0);
    EXPECT_LT(ta, tb);
    c.keep(a, ta, t0);
    EXPECT_EQ(c.ask(a, t0.addSecs(3599)), ta);
    EXPECT_GT(c.ask(a, t0.addSecs(3599)), tb) << "handed over once: the next ask is a new turn";
    c.keep(b, tb, t0);
    c.keep(b, tb + 100, t0.addSecs(1800));
    EXPECT_EQ(c.ask(b, t0.addSecs(1800 + 3599)), tb) << "the older ticket, kept from the last ask on";
    c.keep(b, tb, t0);
    EXPECT_GT(c.ask(b, t0.addSecs(3600)), tb) << "forgotten an hour after it last asked";
    EXPECT_EQ(DialInCallers::canonical(QHostAddress(QStringLiteral("::ffff:10.0.0.1"))), a);
    // At the bound the address that asked longest ago is forgotten.
    DialInCallers full;
    for (int i = 0; i <= DialInCallers::kMaxKept; ++i)
        full.keep(QHostAddress(quint32(0x0A000000 + i)), quint64(100 + i), t0.addSecs(i % 60));
    EXPECT_NE(full.ask(QHostAddress(quint32(0x0A000000)), t0), 100u);
    EXPECT_EQ(full.ask(QHostAddress(quint32(0x0A000001)), t0), 101u);
}

// A free line takes the caller at once; callers that come during a call are served in the order
// they came, one place an address (a newer call of a waiting address takes over its place); the
// address on the line that calls again goes behind all that wait when its call ends.
TEST_F(DialInTurns, TheLineServesWhoeverCallsWhenFreeAndTheWaitingInTheOrderTheyCame)
{
    Peer a(2), again(2), b(3), c(4), cAgain(4), d(5), e(6);
    a.call(port);
    ASSERT_TRUE(waitUntil([&] { return a.served(); }, 5000));
    for (Peer *p : {&again, &b, &c, &d})
        callAndWait(*p);
    EXPECT_EQ(waiting(), QStringList({"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}));
    cAgain.call(port);
    ASSERT_TRUE(waitUntil([&] { return c.closed(); }, 5000));
    EXPECT_EQ(waiting(), QStringList({"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}));
    EXPECT_EQ(serveAll({&a, &again, &b, &cAgain, &d}),
              QStringList({"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.2"}));
    // Nobody waits and no call is up: the next caller is served at once, whatever came before.
    e.call(port);
    ASSERT_TRUE(waitUntil([&] { return e.served(); }, 5000));
    const QString log = logText("ombrix_s");
    EXPECT_EQ(loggedFor(log, "127.0.0.4", "a newer call from its address took its place"), 1) << log.toStdString();
    EXPECT_FALSE(log.contains("was refused")) << log.toStdString();
}

// Eight wait: a newcomer is refused, logged, and keeps its turn. When it calls again after turns
// have passed, it takes the place of the caller whose address had a turn since, and is served
// after the eight that waited when it first called.
TEST_F(DialInTurns, ACallerRefusedWhenTheListIsFullGoesAheadOfThoseThatHadATurnSince)
{
    Peer x(2), f(20), fAgain(20);
    std::vector<std::unique_ptr<Peer>> w;
    x.call(port);
    ASSERT_TRUE(waitUntil([&] { return x.served(); }, 5000));
    for (int i = 3; i <= 10; ++i) {
        w.push_back(std::make_unique<Peer>(i));
        callAndWait(*w.back());
    }
    f.call(port);
    ASSERT_TRUE(waitUntil([&] { return f.closed(); }, 5000)) << "refused";
    EXPECT_FALSE(waiting().contains("127.0.0.20"));
    // The flood goes on: each address that had its turn calls again at once.
    Peer xAgain(2), firstAgain(3);
    x.hangUp();
    ASSERT_TRUE(waitUntil([&] { return w[0]->served(); }, 5000));
    callAndWait(xAgain);
    w[0]->hangUp();
    ASSERT_TRUE(waitUntil([&] { return w[1]->served(); }, 5000));
    callAndWait(firstAgain);
    ASSERT_EQ(waiting().size(), 8);
    fAgain.call(port);
    ASSERT_TRUE(waitUntil([&] { return firstAgain.closed(); }, 5000)) << "the newest turn made room";
    EXPECT_EQ(waiting(), QStringList({"127.0.0.5", "127.0.0.6", "127.0.0.7", "127.0.0.8", "127.0.0.9", "127.0.0.10",
                                      "127.0.0.20", "127.0.0.2"}));
    // Its place taken, 127.0.0.3 calls again: its turn is behind every one on the list.
    Peer third(3);
    third.call(port);
    ASSERT_TRUE(waitUntil([&] { return third.closed(); }, 5000));
    // A waiting caller that sends before it is asked is cut.
    w[7]->socket->write("\x01i50301");
    ASSERT_TRUE(waitUntil([&] { return w[7]->closed(); }, 5000));
    std::vector<Peer *> rest{w[1].get(), w[2].get(), w[3].get(), w[4].get(), w[5].get(), w[6].get(), &fAgain, &xAgain};
    const QStringList order = serveAll(rest);
    EXPECT_EQ(order, QStringList({"127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.7", "127.0.0.8", "127.0.0.9",
                                  "127.0.0.20", "127.0.0.2"}));
    // Served after eight calls (127.0.0.3 to .10 waited when it first called; .10 left).
    const QString log = logText("ombrix_s");
    EXPECT_EQ(loggedFor(log, "127.0.0.20", "was refused"), 1) << log.toStdString();
    EXPECT_EQ(loggedFor(log, "127.0.0.20", "was cut"), 0);
    EXPECT_EQ(loggedFor(log, "127.0.0.3", "a caller whose address asked before it took its place"), 1) << log.toStdString();
    EXPECT_EQ(loggedFor(log, "127.0.0.3", "was refused"), 1);
    EXPECT_EQ(loggedFor(log, "127.0.0.10", "It sent before it was asked"), 1) << log.toStdString();
}

// A caller that calls hundreds of times while eight wait is refused each time: the log has its
// first refusal at once and the others counted in one entry, with its address.
TEST_F(DialInTurns, ARefusedFloodIsLoggedWithItsAddressAndCountedOnceAMinute)
{
    Peer x(2);
    x.call(port);
    ASSERT_TRUE(waitUntil([&] { return x.served(); }, 5000));
    std::vector<std::unique_ptr<Peer>> w;
    for (int i = 3; i <= 10; ++i) {
        w.push_back(std::make_unique<Peer>(i));
        callAndWait(*w.back());
    }
    constexpr int kCalls = 300;
    int refused = 0;
    for (int i = 0; i < kCalls; ++i) {
        Peer f(20);
        f.call(port);
        if (waitUntil([&] { return f.closed(); }, 5000))
            ++refused;
    }
    ASSERT_EQ(refused, kCalls);
    EXPECT_EQ(loggedFor(logText("ombrix_s"), "127.0.0.20", "was refused"), 1);
    service.reset(); // the program ends: what was counted is written
    const QString log = logText("ombrix_s");
    EXPECT_EQ(loggedFor(log, "127.0.0.20", "was refused"), kCalls) << log.toStdString();
    EXPECT_EQ(log.count("Caller: 127.0.0.20."), 2);
    EXPECT_TRUE(log.contains("Caller: 127.0.0.4. It waited for the line. The site manager ends.")) << log.toStdString();
    EXPECT_LT(log.size(), 16 * 1024);
}

// Past the bound of kinds in a minute, further callers are counted in one entry.
TEST_F(DialInTurns, PastTheBoundOfKindsAMinuteFurtherCallersAreCountedTogether)
{
    {
        DialInLineLog log;
        for (int i = 0; i < DialInLineLog::kMaxKinds + 76; ++i)
            log.refused(QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250), QStringLiteral("The line was busy."));
        log.cut(QStringLiteral("10.0.0.0"), QStringLiteral("The line was busy.")); // another kind: counted too
    }
    const QString text = logText("ombrix_s");
    EXPECT_EQ(text.count("*          ERROR ON:"), DialInLineLog::kMaxKinds + 1);
    EXPECT_EQ(loggedFor(text, "10.0.0.0", "was refused"), 1);
    EXPECT_EQ(loggedFor(text, "10.0.4.23"), 1);
    EXPECT_EQ(loggedFor(text, "10.0.4.24"), 0);
    EXPECT_TRUE(text.contains("Caller: further addresses. 77 calls were refused or cut since")) << text.right(600).toStdString();
}
