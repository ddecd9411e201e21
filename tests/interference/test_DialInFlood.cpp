// The TCP dial-in line under a flood: a hostile peer on nine loopback addresses keeps a call
// waiting on each (silent until served, then bad replies until it is cut) and calls again as soon
// as one ends. Consoles still get the line: one that named its site before goes first, one that
// calls for the first time once every flooding address has had its turn.
#include "DialInFixture.h"
#include "DialInCallers.h"
#include "DialInSession.h"
#include "SimulatorProcess.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>

namespace {
struct Line {
    QHostAddress from;
    std::unique_ptr<QTcpSocket> socket;
    QByteArray got;
    int served = 0; // calls that got their first request
};

// A console of the test that calls in (again, when its call ended before it was served).
struct Console {
    QString record;
    QString from;
    std::unique_ptr<SimulatorProcess> process;
    int calledAt = -1, servedAt = -1;
};
}

class DialInFlood : public DialInTest {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        port = startTcpPath();
        ASSERT_TRUE(service->tcp.isListening());
    }
    bool call(Console &c)
    {
        c.process = std::make_unique<SimulatorProcess>(QStringLiteral("consolesim"));
        QStringList args{"--fixtures", fixtures, "--record", c.record, "--call-in", QString::number(port), "--frame-gap-ms", "5"};
        if (!c.from.isEmpty())
            args << "--call-from" << c.from;
        return c.process->start(args);
    }
    static bool ended(const Console &c) { return !c.process || c.process->process().state() == QProcess::NotRunning; }
    quint16 port = 0;
};

TEST_F(DialInFlood, NineFloodingAddressesKeepNoConsoleOffTheLine)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    writeAnswers(answers(headersOf("North")));
    const QString complete = "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000";
    // The console of 127.0.0.1 has called before and named its site.
    Console known{path("known.txt"), QString()};
    ASSERT_TRUE(call(known));
    ASSERT_TRUE(tickUntil([&] { return ended(known) && !service->dialIn.bDialInCallUp; }));
    ASSERT_EQ(readRecord(known.record).join(' '), complete);
    QFile::remove(known.record);
    known.process.reset();
    Console fresh{path("fresh.txt"), QStringLiteral("127.0.0.11")};

    const QByteArray broken = rb::kSOH + "i50301" + "0000000000" + "&&" + "FFFF" + rb::kETX;
    Line lines[9];
    for (int i = 0; i < 9; ++i)
        lines[i].from = QHostAddress(QStringLiteral("127.0.0.%1").arg(i + 2));
    int ticks = 0;
    const auto served = [](const Console &c) { return readRecord(c.record).contains("i50301"); };
    const auto tick = [&] {
        for (Line &l : lines) {
            if (!l.socket || l.socket->state() == QAbstractSocket::UnconnectedState) {
                l.socket = std::make_unique<QTcpSocket>();
                l.socket->bind(l.from);
                l.socket->connectToHost(QHostAddress::LocalHost, port);
                l.got.clear();
            } else if (!l.got.isEmpty() && ticks % 3 == 0) {
                l.socket->write(broken); // life, but no intact reply
            }
        }
        service->session.DialInWatchdog();
        ++ticks;
        // The known console calls once the flood fills the line; the fresh one calls each minute
        // until it is served.
        if (ticks == 10) {
            known.calledAt = ticks;
            ASSERT_TRUE(call(known)) << known.process->errorText().toStdString();
        }
        if (ticks >= 20 && fresh.servedAt < 0 && ended(fresh) && (fresh.calledAt < 0 || ticks - fresh.calledAt >= 60)) {
            if (fresh.calledAt < 0)
                fresh.calledAt = ticks;
            ASSERT_TRUE(call(fresh)) << fresh.process->errorText().toStdString();
        }
        for (Console *c : {&known, &fresh})
            if (c->calledAt > 0 && c->servedAt < 0 && served(*c))
                c->servedAt = ticks;
    };
    QDeadlineTimer nextTick(5);
    const int lastTick = 12 * (DialInCallSession::kMaxSecondsUnidentified + 5);
    while (!(ended(known) && fresh.servedAt > 0 && ended(fresh)) && ticks < lastTick) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        for (Line &l : lines) {
            const QByteArray got = l.socket ? l.socket->readAll() : QByteArray();
            if (!got.isEmpty() && l.got.isEmpty())
                ++l.served;
            l.got += got;
        }
        const DialInState &d = service->dialIn;
        if (nextTick.hasExpired() || (d.bDialInCallUp && d.nDialInReplyState == 3 && d.nDialInStep <= 80)) {
            tick();
            if (HasFatalFailure())
                return;
            nextTick = QDeadlineTimer(5);
        }
    }
    int hostileCalls = 0;
    for (const Line &l : lines) {
        EXPECT_LE(l.served, DialInCallers::kMaxUnidentifiedCalls) << l.from.toString().toStdString();
        hostileCalls += l.served;
    }
    ASSERT_GT(known.servedAt, 0) << "ticks " << ticks << ", flooding calls served " << hostileCalls;
    // The known console waits at most for the call on the line.
    EXPECT_LE(known.servedAt - known.calledAt, DialInCallSession::kMaxSecondsUnidentified + 5);
    EXPECT_EQ(readRecord(known.record).join(' '), complete);
    // The first-time console waits at most until each flooding address has had one call.
    ASSERT_GT(fresh.servedAt, 0) << "ticks " << ticks << ", flooding calls served " << hostileCalls;
    EXPECT_LE(fresh.servedAt - fresh.calledAt, 9 * (DialInCallSession::kMaxSecondsUnidentified + 5) + 60);
    EXPECT_EQ(readRecord(fresh.record).join(' '), complete);
    EXPECT_EQ(count("[Alarm Data]"), 1) << "the one record of the console, stored once";
    std::cout << "flood: the known console waited " << known.servedAt - known.calledAt << " s, the first-time console "
              << fresh.servedAt - fresh.calledAt << " s; " << hostileCalls << " flooding calls served" << std::endl;
}

// The order of waiting callers by what their addresses' earlier calls did.
TEST(DialInCallers, KnownAddressesFirstThenTheLeastUnidentifiedTimeAndABoundPerHour)
{
    DialInCallers callers;
    const QDateTime t0(QDate(2026, 5, 1), QTime(10, 0));
    const QHostAddress console(QStringLiteral("10.0.0.1")), hostile(QStringLiteral("10.0.0.2")),
        other(QStringLiteral("10.0.0.3")), fresh(QStringLiteral("10.0.0.4"));
    callers.ended(console, true, 40, t0);
    callers.ended(hostile, false, 120, t0);
    callers.ended(other, false, 30, t0);
    EXPECT_LT(callers.rank(console, t0), callers.rank(fresh, t0));
    EXPECT_LT(callers.rank(fresh, t0), callers.rank(other, t0));
    EXPECT_LT(callers.rank(other, t0), callers.rank(hostile, t0));
    EXPECT_EQ(callers.rank(QHostAddress(QStringLiteral("::ffff:10.0.0.1")), t0), callers.rank(console, t0));
    for (int i = 1; i < DialInCallers::kMaxUnidentifiedCalls; ++i) {
        EXPECT_FALSE(callers.barred(hostile, t0.addSecs(i))) << i;
        callers.ended(hostile, false, 120, t0.addSecs(i));
    }
    EXPECT_TRUE(callers.barred(hostile, t0.addSecs(10)));
    EXPECT_FALSE(callers.barred(other, t0.addSecs(10)));
    // An hour after the first of them, one call is free again; the known console stays known.
    EXPECT_TRUE(callers.barred(hostile, t0.addSecs(DialInCallers::kWindowSeconds - 1)));
    EXPECT_FALSE(callers.barred(hostile, t0.addSecs(DialInCallers::kWindowSeconds)));
    EXPECT_EQ(callers.rank(console, t0.addDays(1)), 0);
    EXPECT_EQ(callers.rank(hostile, t0.addDays(1)), callers.rank(fresh, t0.addDays(1)));
}
