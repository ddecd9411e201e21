// The TCP dial-in line under a flood from nine loopback addresses, each keeping a call waiting and
// calling again as soon as one ends or is refused: once nine that name no known site (silent until
// served, then bad replies until they are cut), once nine that send the header lines of a known
// site (and then nothing). Two honest consoles (consolesim) call meanwhile, redialling while they
// are not served: the console of that known site, which has called before, and one that calls for
// the first time. Each is served after at most as many calls as other addresses asked before it,
// each flooding call within the session's limits; every refusal and cut of a console is logged.
// The session's clock is the test's: a tick every few milliseconds while a flooder holds the line.
#include "DialInProgramTest.h"
#include "DialInSession.h"
#include "SimulatorProcess.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTcpSocket>
#include <iostream>

namespace {
enum class Flood { Unidentified, SpoofedHeaders };

struct Flooder {
    QHostAddress from;
    std::unique_ptr<QTcpSocket> socket;
    QByteArray got;      // what this call received
    int start = -1;      // tick at which its call reached the line; -1 while it waits
    int longest = 0;     // ticks of its longest call
    int ended = 0;       // calls that reached the line and were ended
};

struct Console {
    QString label, fixtures, record, from;
    std::unique_ptr<SimulatorProcess> process;
    int first = -1, served = -1, ended = -1; // ticks
    int attempts = 0, ahead = -1, callsAtFirst = 0, callsBefore = -1;
};

}

class DialInFlood : public DialInTest, public ::testing::WithParamInterface<Flood> {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        port = startTcpPath();
        ASSERT_TRUE(service->tcp.isListening());
        addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
        addSite(13, QStringLiteral("South"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
        writeAnswers(answers(headersOf("North")));
        south = path("south");
        ASSERT_TRUE(QDir().mkpath(south));
        const auto a = answers(headersOf("South"));
        for (auto it = a.begin(); it != a.end(); ++it)
            ASSERT_TRUE(ConsoleFixtures::writeReply(south, it.key(), it.value()));
    }
    bool call(Console &c)
    {
        c.process = std::make_unique<SimulatorProcess>(QStringLiteral("consolesim"));
        ++c.attempts;
        return c.process->start({"--fixtures", c.fixtures, "--record", c.record, "--call-in", QString::number(port),
                                 "--frame-gap-ms", "5", "--call-from", c.from});
    }
    static bool ended(const Console &c) { return !c.process || c.process->process().state() == QProcess::NotRunning; }
    quint16 port = 0;
    QString south;
};

TEST_P(DialInFlood, NineFloodingAddressesKeepNoConsoleOffTheLine)
{
    const Flood flood = GetParam();
    const QString complete = "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000";
    Console known{"North", fixtures, path("known.txt"), "127.0.0.20"};
    Console fresh{"South", south, path("fresh.txt"), "127.0.0.21"};
    // The known console has called before.
    ASSERT_TRUE(call(known));
    ASSERT_TRUE(tickUntil([&] { return ended(known) && !service->dialIn.bDialInCallUp; }));
    ASSERT_EQ(readRecord(known.record).join(' '), complete);
    QFile::remove(known.record);
    known.process.reset();
    known.attempts = 0;

    Flooder lines[9];
    for (int i = 0; i < 9; ++i)
        lines[i].from = QHostAddress(QStringLiteral("127.0.0.%1").arg(i + 2));
    const QByteArray broken = rb::kSOH + "i50301" + "0000000000" + "&&" + "FFFF" + rb::kETX;
    int ticks = 0, calls = 0;
    const auto callerOnLine = [&]() -> Flooder * {
        for (Flooder &l : lines)
            if (l.start >= 0)
                return &l;
        return nullptr;
    };
    // The flooders: read, answer, and call again at once.
    const auto flooders = [&] {
        for (Flooder &l : lines) {
            if (l.socket && l.socket->state() == QAbstractSocket::UnconnectedState) {
                if (l.start >= 0) {
                    l.longest = qMax(l.longest, ticks - l.start);
                    ++l.ended;
                }
                l.start = -1;
                l.socket.reset();
            }
            if (!l.socket) {
                l.socket = std::make_unique<QTcpSocket>();
                l.socket->bind(l.from);
                l.socket->connectToHost(QHostAddress::LocalHost, port);
                l.got.clear();
            }
            const QByteArray got = l.socket->readAll();
            if (got.isEmpty())
                continue;
            if (l.start < 0) {
                l.start = ticks;
                ++calls;
            }
            l.got += got;
            if (flood == Flood::Unidentified) {
                l.socket->write(broken);
            } else {
                // The known site's header lines, then silence.
                for (qsizetype soh; (soh = l.got.indexOf('\x01')) >= 0 && l.got.size() >= soh + 7;) {
                    const QByteArray command = l.got.mid(soh + 1, 6);
                    l.got.remove(0, soh + 7);
                    if (command.startsWith("i5030"))
                        l.socket->write(rb::computer(command, "North " + command.right(1)));
                }
            }
        }
    };
    const auto consoles = [&] {
        for (Console *c : {&known, &fresh}) {
            if (c->served < 0 && readRecord(c->record).contains("i50301")) {
                c->served = ticks;
                c->callsBefore = calls - c->callsAtFirst;
                ++calls;
            }
            if (c->served >= 0 && c->ended < 0 && ended(*c))
                c->ended = ticks;
        }
        // The known console calls once the flood fills the line, the first-time one a little
        // later; each calls again a while after a call that was not served.
        for (Console *c : {&known, &fresh}) {
            const int at = c == &known ? 10 : 15;
            if (c->served >= 0 || ticks < at || !ended(*c) || (c->first >= 0 && ticks - c->first < 30 * c->attempts))
                continue;
            if (c->first < 0) {
                c->first = ticks;
                c->callsAtFirst = calls;
                // The other addresses that ask for the line and are not on it.
                Console *other = c == &known ? &fresh : &known;
                c->ahead = 9 - (callerOnLine() ? 1 : 0) + (other->first >= 0 && other->served < 0 ? 1 : 0);
            }
            ASSERT_TRUE(call(*c)) << c->process->errorText().toStdString();
        }
    };

    const QDeadlineTimer deadline(240000);
    QDeadlineTimer nextTick(0);
    while (!(known.ended >= 0 && fresh.ended >= 0) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        flooders();
        const DialInState &d = service->dialIn;
        // The clock runs fast while a flooder has the line; a console's call goes at its own pace.
        const bool flooderOnLine = callerOnLine() != nullptr;
        const bool replyDone = d.bDialInCallUp && d.nDialInReplyState == 3 && d.nDialInStep <= 80;
        if (!nextTick.hasExpired() && !replyDone)
            continue;
        nextTick = QDeadlineTimer(flooderOnLine ? 3 : 300);
        service->session.DialInWatchdog();
        ++ticks;
        if (Flooder *l = callerOnLine(); l && flood == Flood::Unidentified && ticks % 3 == 0)
            l->socket->write(broken); // life, but no intact reply
        consoles();
        if (HasFatalFailure())
            return;
    }
    // A flooding call the last tick ended is seen ended by its caller.
    const QDeadlineTimer settle(500);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (Flooder &l : lines)
        if (l.start >= 0) {
            l.longest = qMax(l.longest, ticks - l.start);
            if (l.socket->state() == QAbstractSocket::UnconnectedState)
                ++l.ended;
        }
    const char *kind = flood == Flood::Unidentified ? "unidentified" : "spoofing";
    for (Console *c : {&known, &fresh}) {
        ASSERT_GT(c->served, 0) << c->label.toStdString() << ": ticks " << ticks << ", flooding calls " << calls;
        EXPECT_EQ(readRecord(c->record).join(' '), complete) << c->label.toStdString();
        // Served after at most one call a waiting address ahead of it; one refused while the list
        // was full may miss its turn by the one call that begins before it calls again.
        EXPECT_LE(c->callsBefore, c->ahead + (c->attempts > 1 ? 1 : 0)) << c->label.toStdString();
        std::cout << kind << " flood: the " << (c == &known ? "known" : "first-time") << " console was served after "
                  << c->callsBefore << " calls (" << c->ahead << " addresses ahead at its first call), "
                  << c->served - c->first << " ticks (s) after its first call, at its call " << c->attempts << std::endl;
    }
    int longest = 0;
    for (const Flooder &l : lines)
        longest = qMax(longest, l.longest);
    // Unidentified: cut at the limit for naming a site. Spoofed headers: the site's requests, each
    // given up after 11 silent seconds, then the hang-up and 100 silent seconds.
    const int bound = flood == Flood::Unidentified ? DialInCallSession::kMaxSecondsUnidentified + 2 : 4 + 4 * 12 + 101 + 6;
    EXPECT_LE(longest, bound);
    std::cout << kind << " flood: " << calls << " calls in " << ticks << " ticks, the longest flooding call " << longest
              << " ticks" << std::endl;
    EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12"), 1);
    EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 13"), 1);
    // Every call of a console that was not served is in the log with its address.
    service.reset();
    const QString log = logText("ombrix_s");
    for (const Console *c : {&known, &fresh})
        EXPECT_EQ(loggedFor(log, c->from), c->attempts - 1) << c->label.toStdString() << "\n" << log.left(4000).toStdString();
    // So is every flooding call the session ended, with its reason.
    const QString reason = flood == Flood::Unidentified ? "did not name a known site within 120 seconds"
                                                        : "kept the line for 100 silent seconds after its hang-up";
    for (const Flooder &l : lines)
        EXPECT_EQ(loggedFor(log, l.from.toString(), reason), l.ended) << l.from.toString().toStdString();
    EXPECT_LT(log.size(), 256 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Floods, DialInFlood, ::testing::Values(Flood::Unidentified, Flood::SpoofedHeaders),
                         [](const auto &info) { return info.param == Flood::Unidentified ? "Unidentified" : "SpoofedHeaders"; });
