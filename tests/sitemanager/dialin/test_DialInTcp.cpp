// TCP dial-in: consolesim calls the listener on loopback, the session runs over the socket.
#include "DialInFixture.h"
#include "SimulatorProcess.h"
#include "SiteManagerFakes.h"
#include "SettingsStore.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

// Fixture for calls over a real socket. SetUp opens the listener and keeps its port; a test then
// calls either with consolesim through call(), or with a raw QTcpSocket when the peer has to break
// the protocol. The listener, the session and the raw sockets all live in the test's own process,
// so they move on only while the test waits in tickUntil or runs its own loop.
class DialInTcp : public DialInTest {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        port = startTcpPath();
        ASSERT_TRUE(service->tcp.isListening());
    }
    // True means only that consolesim started. The call itself runs on afterwards, so tests wait
    // for callEnded() and for bDialInCallUp to fall before they look at the results.
    bool call(const QStringList &extra = {})
    {
        return caller.start(QStringList{"--fixtures", fixtures, "--record", record(), "--call-in", QString::number(port),
                                        "--frame-gap-ms", "5"}
                            + extra);
    }
    // A process that was never started is NotRunning as well, so this says something only after
    // call() has succeeded.
    bool callEnded() { return caller.process().state() == QProcess::NotRunning; }
    QString record() const { return path("console.txt"); }

    // A console that calls after a hostile one is served in full.
    void expectTheNextConsoleServed()
    {
        // Some callers of this helper have added site 12 already and others have not; a second row
        // would make the site ambiguous.
        if (count("[Site Setup]", "[Site ID] = 12") == 0)
            addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
        writeAnswers(answers(headersOf("North")));
        ASSERT_TRUE(call()) << caller.errorText().toStdString();
        // The two ends of a call fall at different moments: the process may be gone while the site
        // manager is still closing the call. Record and tables are read only when both are done.
        ASSERT_TRUE(tickUntil([this] { return callEnded() && !service->dialIn.bDialInCallUp; }));
        // Raw peers write no record, so the file holds this console's requests alone, and the
        // exact list shows that nothing was skipped or asked twice.
        EXPECT_EQ(readRecord(record()).join(' ').toStdString(), "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000");
        EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12"), 1);
    }
    // Size on disk in bytes. Tests hold it under 4096 to show that a huge reply is not copied into
    // the log.
    qint64 logSize() { return QFileInfo(QDir(env().path("log")).filePath("ombrix_s_log.txt")).size(); }

    quint16 port = 0;
    SimulatorProcess caller{QStringLiteral("consolesim")};
};

namespace {
using Until = std::function<bool(const std::function<bool()> &)>;

// A peer on a raw socket that has called in and received its first request.
bool callIn(QTcpSocket &peer, quint16 port, const Until &until)
{
    // connectToHost returns at once; the connection is made while until() runs. The wait is passed
    // in because tickUntil belongs to the fixture and a free function cannot reach it.
    peer.connectToHost(QHostAddress::LocalHost, port);
    QByteArray got;
    return until([&] {
        // TCP may split a request anywhere, so the bytes are gathered before the search.
        got += peer.readAll();
        return got.contains("i50301");
    });
}

// A raw peer that has called in answers as the console of site "North" until it is identified:
// true once the request after the identification has come.
bool identifyAsNorth(QTcpSocket &peer, quint16 port, const Until &until)
{
    peer.connectToHost(QHostAddress::LocalHost, port);
    QByteArray got;
    bool identified = false;
    return until([&] {
        got += peer.readAll();
        // A request is SOH and six characters, seven bytes from soh on. With "\x01i5030" there are
        // six and the loop waits; one more byte "1" gives the command i50301, and all seven are
        // removed, with anything that stood before the SOH.
        for (qsizetype soh; (soh = got.indexOf('\x01')) >= 0 && got.size() >= soh + 7;) {
            const QByteArray command = got.mid(soh + 1, 6);
            got.remove(0, soh + 7);
            // Checked before any answer is written: the request that proves the identification is
            // taken from the buffer but left unanswered, so the test decides what the site manager
            // gets for it.
            if (identified)
                return true;
            // Matches the header requests i50301 to i50304; the last digit numbers the line, so
            // i50301 is answered with "North 1".
            if (command.startsWith("i5030"))
                peer.write(rb::computer(command, "North " + command.right(1)));
            else if (command == "i90200") {
                peer.write(rb::computer(command));
                identified = true;
            }
        }
        return false;
    });
}
}

TEST_F(DialInTcp, AFloodingCallerIsDroppedAndTheNextConsoleIsServed)
{
    QTcpSocket peer;
    ASSERT_TRUE(callIn(peer, port, [this](const std::function<bool()> &c) { return tickUntil(c, 10000); }));
    // SOH and then never an end: the reply grows until the site manager hangs up.
    const QByteArray chunk = "\x01" + QByteArray(16 * 1024, '7');
    qint64 sent = 0;
    const bool dropped = tickUntil([&] {
        peer.readAll();
        if (peer.state() != QAbstractSocket::ConnectedState)
            return true;
        // Writes only while less than 64 KiB is unsent, so the flood goes at the pace of the
        // reader. The 8 MiB cap keeps a failing run from growing without end.
        if (peer.bytesToWrite() < 64 * 1024 && sent < 8 * 1024 * 1024) {
            // Only the first chunk carries the SOH; the later ones drop it, so the whole flood
            // stays one unfinished reply.
            peer.write(sent == 0 ? chunk : chunk.mid(1));
            sent += chunk.size();
        }
        return false;
    }, 20000, 50);
    ASSERT_TRUE(dropped) << sent;
    // Each chunk counts 16385 bytes, so 63 of them stay under 1 MiB and 64 pass it: the hang-up
    // has to come before the 64th is queued.
    EXPECT_LT(sent, 1024 * 1024);
    EXPECT_FALSE(service->dialIn.bDialInCallUp);
    // A remainder left here would stand in front of the next console's first reply.
    EXPECT_TRUE(service->dialIn.sDialInReply.isEmpty());
    EXPECT_TRUE(service->tcp.isListening());
    EXPECT_TRUE(logText("ombrix_s").contains("without its end")) << logText("ombrix_s").toStdString();
    EXPECT_LT(logSize(), 4096);
    expectTheNextConsoleServed();
}

TEST_F(DialInTcp, ATricklingCallerIsDroppedWhenNoReplyCompletes)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    QTcpSocket peer;
    ASSERT_TRUE(identifyAsNorth(peer, port, [this](const std::function<bool()> &c) { return tickUntil(c, 10000); }));
    // A byte every few ticks keeps the silence count low: the wait for a whole reply ends the call.
    peer.write("\x01i11300");
    QElapsedTimer gap;
    gap.start();
    // The highest silence seen during the call. Staying at 10 or below rules out the silence
    // limit, which lies past 100, as the reason for the drop.
    int maxSilence = 0;
    const bool dropped = tickUntil([&] {
        peer.readAll();
        maxSilence = qMax(maxSilence, int(service->dialIn.nDialInSilenceSeconds));
        if (peer.state() != QAbstractSocket::ConnectedState)
            return true;
        // Each "0" lengthens the reply begun above, which never gets its end.
        if (gap.elapsed() >= 15) {
            peer.write("0");
            gap.restart();
        }
        return false;
    }, 20000, 5);
    ASSERT_TRUE(dropped);
    EXPECT_LE(maxSilence, 10);
    EXPECT_FALSE(service->dialIn.bDialInCallUp);
    EXPECT_TRUE(service->tcp.isListening());
    EXPECT_TRUE(logText("ombrix_s").contains("No complete reply for 180 seconds")) << logText("ombrix_s").toStdString();
    expectTheNextConsoleServed();
}

TEST_F(DialInTcp, ACallerThatKeepsAnsweringAfterItsEndIsDroppedAtTheCallsLimit)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    QTcpSocket peer;
    ASSERT_TRUE(identifyAsNorth(peer, port, [this](const std::function<bool()> &c) { return tickUntil(c, 10000); }));
    // Whole unknown-command answers keep the reply wait short: only the call's own length ends it.
    const QByteArray unknown = rb::kSOH + "9999FF1B" + rb::kETX;
    QElapsedTimer gap;
    gap.start();
    // A tick counts as one second of the session's limits, so 1800 seconds take at least 1800
    // ticks. That is why this wait is given 60000 where the others have 20000.
    const bool dropped = tickUntil([&] {
        peer.readAll();
        if (peer.state() != QAbstractSocket::ConnectedState)
            return true;
        if (gap.elapsed() >= 4) {
            peer.write(unknown);
            gap.restart();
        }
        return false;
    }, 60000, 2);
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(logText("ombrix_s").contains("The call passed 1800 seconds")) << logText("ombrix_s").toStdString();
    EXPECT_TRUE(service->tcp.isListening());
}

// A hostile peer answers every request, and then every few seconds, with a short reply that fails
// its checksum, and always has its next call waiting. It holds the line no longer than a caller
// may take to name its site; a console that called meanwhile is served before the hostile peer's
// waiting call, which is served once nobody else waits.
TEST_F(DialInTcp, AnUnidentifiedCallerIsCutAndAWaitingConsoleIsServedFirst)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    writeAnswers(answers(headersOf("North")));
    // The same frame answers whatever was asked. It has its end mark, so it counts as a complete
    // reply, but FFFF stands where the checksum belongs.
    const QByteArray broken = rb::kSOH + "i50301" + "0000000000" + "&&" + "FFFF" + rb::kETX;
    struct Line {
        std::unique_ptr<QTcpSocket> socket;
        QByteArray got;
    };
    // Two sockets, so that one can be on the line while the other waits for it.
    Line hostile[2];
    int hostileCalls = 0; // calls of the hostile peer that got their first request
    const auto callAgain = [&](Line &l) {
        l.socket = std::make_unique<QTcpSocket>();
        l.socket->bind(QHostAddress(QStringLiteral("127.0.0.2")));
        l.socket->connectToHost(QHostAddress::LocalHost, port);
        l.got.clear();
    };
    callAgain(hostile[0]);
    ASSERT_TRUE(tickUntil([&] { return !(hostile[0].got += hostile[0].socket->readAll()).isEmpty(); }, 10000));
    hostileCalls = 1;
    callAgain(hostile[1]); // its next call waits already
    // Tick numbers, with -1 for "not yet"; hostileCallsBefore is a count of calls, taken at the
    // moment the console is served.
    int ticks = 0, consoleCalled = -1, consoleServed = -1, hostileCallsBefore = -1;
    QDeadlineTimer nextTick(20);
    const auto step = [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (Line &l : hostile) {
            // Covers a call that was cut and one that was turned away: either way the peer calls
            // again at once.
            if (l.socket->state() == QAbstractSocket::UnconnectedState)
                callAgain(l);
            const QByteArray got = l.socket->readAll();
            // The first bytes on a fresh socket are its first request, so each call is counted
            // once; callAgain empties got for the next one.
            if (!got.isEmpty() && l.got.isEmpty())
                ++hostileCalls;
            l.got += got;
            if (!got.isEmpty())
                l.socket->write(broken);
        }
        const DialInState &d = service->dialIn;
        // A tick at once when a reply is complete, else every 20 ms (a console answers within them).
        if (!nextTick.hasExpired() && !(d.bDialInCallUp && d.nDialInReplyState == 3 && d.nDialInStep <= 80))
            return;
        nextTick = QDeadlineTimer(20);
        for (Line &l : hostile)
            if (!l.got.isEmpty() && ticks % 3 == 0)
                l.socket->write(broken); // life, but no intact reply
        // Called directly, so that from here on ticks equals the number of watchdog runs and can
        // be compared with a limit in seconds.
        service->session.DialInWatchdog();
        ++ticks;
        if (consoleCalled < 0 && ticks > 10) {
            // Set before the assertions, which on failure leave only this lambda: the loop goes
            // on, and the mark keeps it from starting the console again. The call comes at tick
            // 11, when the hostile peer's second call has long been waiting.
            consoleCalled = ticks;
            ASSERT_TRUE(call()) << caller.errorText().toStdString();
            ASSERT_TRUE(caller.waitFor("connected", 5000));
        }
        if (consoleServed < 0 && readRecord(record()).contains("i50301")) {
            consoleServed = ticks;
            hostileCallsBefore = hostileCalls;
        }
    };
    const QDeadlineTimer deadline(60000);
    // The deadline only ends the loop; the checks below tell which part did not happen.
    while (!(consoleCalled > 0 && callEnded() && hostileCalls >= 2) && !deadline.hasExpired())
        step();
    ASSERT_GT(consoleServed, 0) << "ticks " << ticks;
    // With the 120 seconds named in the log and a call at tick 11, the console must be served by
    // tick 133.
    EXPECT_LE(consoleServed - consoleCalled, DialInCallSession::kMaxSecondsUnidentified + 2);
    EXPECT_EQ(hostileCallsBefore, 1) << "the hostile peer's next call waited first, yet the console went first";
    EXPECT_EQ(hostileCalls, 2) << "then the hostile peer was served again, nobody else waiting";
    EXPECT_EQ(readRecord(record()).join(' ').toStdString(), "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000");
    EXPECT_EQ(count("[Alarm Data]"), 1);
    const QString log = logText("ombrix_s");
    EXPECT_TRUE(log.contains("did not name a known site within 120 seconds")) << log.left(3000).toStdString();
}

TEST_F(DialInTcp, NothingACallerSendsBeforeItIsIdentifiedIsStored)
{
    // Answers to the header requests that are an alarm record and an inventory record.
    QByteArray inventory = rb::dec(1, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.0f) + rb::single(990) + rb::single(40);
    auto a = answers(headersOf("Stranger"));
    // insert replaces the header answer, so the reply names another command than the one asked.
    // Whole and well formed, it could be stored if the session went by the reply's own command.
    a.insert("i50301", rb::computer("i11100", "02" "00" "05" "01" "02" "0512311000"));
    a.insert("i50302", rb::computer("i20100", inventory));
    writeAnswers(a);
    ASSERT_TRUE(call()) << caller.errorText().toStdString();
    ASSERT_TRUE(tickUntil([this] { return callEnded() && !service->dialIn.bDialInCallUp; }));
    EXPECT_EQ(readRecord(record()).join(' ').toStdString(), "i50301 i50302 i50303 i50304 S01000");
    // No site filter, so a row stored under any site would be found.
    EXPECT_EQ(count("[Alarm Data]"), 0);
    EXPECT_EQ(count("[Inventory Data]"), 0);
}

TEST_F(DialInTcp, AReplyFailingItsChecksumIsLoggedAsAnExcerpt)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    auto a = answers(headersOf("North"));
    rb::Computer bad;
    bad.command = "i11100";
    bad.data = QByteArray(100 * 1024, '0');
    // Puts the checksum off by one while the frame stays complete, so only the checksum can reject
    // it.
    bad.checksumDelta = 1;
    a.insert("i11100", bad.build());
    writeAnswers(a);
    ASSERT_TRUE(call()) << caller.errorText().toStdString();
    ASSERT_TRUE(tickUntil([this] { return callEnded() && !service->dialIn.bDialInCallUp; }));
    // i11100 stands here once: the damaged reply is not asked for again, and the session goes on
    // to i11200.
    EXPECT_EQ(readRecord(record()).join(' ').toStdString(), "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000");
    const QString log = logText("ombrix_s");
    EXPECT_TRUE(log.contains("failed its checksum")) << log.left(2000).toStdString();
    EXPECT_TRUE(log.contains("[01]i11100"));
    // The excerpt gives the full length of the reply, over 102400 bytes, though the log stays
    // under 4096.
    EXPECT_TRUE(log.contains(QString::number(bad.build().size()) + " bytes in all"));
    EXPECT_LT(logSize(), 4096);
}

TEST_F(DialInTcp, AConsoleCallsInIsCollectedAndTheListenerIsBack)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    writeAnswers(answers(headersOf("North")));
    ASSERT_TRUE(call()) << caller.errorText().toStdString();
    ASSERT_TRUE(tickUntil([this] { return callEnded() && !service->dialIn.bDialInCallUp; }));
    EXPECT_EQ(caller.process().exitCode(), 0);
    EXPECT_EQ(readRecord(record()).join(' ').toStdString(), "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000");
    EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12 AND [Sent To Email Engine] = 0"), 1);
    // Two fields with nearly the same name: DialInSiteID still holds the site after the call,
    // while nDialInSiteId stands at -99.
    EXPECT_EQ(state.DialInSiteID, 12);
    EXPECT_EQ(state.nDialInSiteId, -99);
    EXPECT_EQ(intervals, QList<qint32>{7000});
    EXPECT_EQ(toggles, QList<bool>{true});
    EXPECT_TRUE(state.bRebuildSiteTree);
    EXPECT_TRUE(service->tcp.isListening());
    // A real connection shows the port is open, beyond what isListening() reports. The system
    // accepts it without the listener's event loop, so it does not show that the call is served.
    QTcpSocket again;
    again.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(again.waitForConnected(3000));
}

TEST_F(DialInTcp, AConsoleThatStaysAfterTheEndIsDroppedAndTheTimerArmedOnce)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    writeAnswers(answers(headersOf("North")));
    ASSERT_TRUE(call({"--stay"})) << caller.errorText().toStdString();
    // Step 81 is reached while the console is still connected, so what follows tests only the wait
    // for its hang-up.
    ASSERT_TRUE(tickUntil([this] { return service->dialIn.nDialInStep == 81; }));
    // The silence passes 100 ticks: the console is dropped by the site manager.
    ASSERT_TRUE(tickUntil([this] { return callEnded(); }, 20000, 5));
    EXPECT_EQ(readRecord(record()).count("S01000"), 1);
    EXPECT_EQ(intervals.size(), 1);
    EXPECT_EQ(toggles, QList<bool>{true});
    EXPECT_FALSE(service->dialIn.bDialInCallUp);
    EXPECT_TRUE(service->tcp.isListening());
}

TEST_F(DialInTcp, AnUnknownConsoleEndsAfterTheHeadersAndASecondCallerCannotDisturbACall)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    writeAnswers(answers(headersOf("Stranger")));
    // The delay holds the call at its first request, leaving time for the socket error and the
    // second caller.
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures, "i50301", "delay-ms 300\n"));
    ASSERT_TRUE(call()) << caller.errorText().toStdString();
    ASSERT_TRUE(tickUntil([this] { return service->dialIn.bDialInCallUp; }));
    // A socket error is logged once and leaves the call as it is.
    const qint16 step = service->dialIn.nDialInStep;
    service->tcp.Error(10053, QStringLiteral("Connection is aborted"), QStringLiteral("wskTCPComm"));
    const QString log = logText("ombrix_s");
    EXPECT_EQ(log.count("wskTCPComm_Error"), 1);
    EXPECT_TRUE(log.contains("Err #10053\r\nDesc: Connection is aborted\r\nScode:10053\r\nSource:wskTCPComm")) << log.toStdString();
    EXPECT_TRUE(service->dialIn.bDialInCallUp);
    EXPECT_EQ(service->dialIn.nDialInStep, step);
    QTcpSocket intruder;
    intruder.connectToHost(QHostAddress::LocalHost, port);
    // Queued until the connection stands. It looks like the start of the very reply the session is
    // waiting for, so it would show if the two callers' bytes were mixed.
    intruder.write("\x01i50301");
    ASSERT_TRUE(tickUntil([this] { return callEnded() && !service->dialIn.bDialInCallUp; }));
    EXPECT_EQ(readRecord(record()).join(' ').toStdString(), "i50301 i50302 i50303 i50304 S01000");
    EXPECT_EQ(state.nDialInSiteId, -99);
    EXPECT_EQ(count("[Site Setup]", "[Header1] = 'Stranger 1'"), 0);
    // Passes if the second caller was disconnected, or if it is still connected and receives
    // nothing for 200 ms.
    EXPECT_TRUE(intruder.state() != QAbstractSocket::ConnectedState || !intruder.waitForReadyRead(200));
}

TEST_F(DialInTcp, ASilentConsoleIsAskedSixTimesForItsFirstHeader)
{
    writeAnswers(answers(headersOf("North")));
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures, "i50301", "silence\n"));
    ASSERT_TRUE(call()) << caller.errorText().toStdString();
    // Once i50302 is recorded the count of i50301 is final.
    ASSERT_TRUE(tickUntil([this] { return readRecord(record()).contains("i50302"); }, 30000, 30));
    const QStringList r = readRecord(record());
    EXPECT_EQ(r.count("i50301"), 6);
    // Index 6 means the six requests fill places 0 to 5 with nothing between them.
    EXPECT_EQ(r.indexOf("i50302"), 6);
}

TEST_F(DialInTcp, TheListenerFollowsTheTcpSwitch)
{
    // Off after the call: the end of the call does not listen again.
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    writeAnswers(answers(headersOf("North")));
    ASSERT_TRUE(call()) << caller.errorText().toStdString();
    // The switch must change while the call is up: the listener was opened with it on, and the end
    // of the call is where it is read again.
    ASSERT_TRUE(tickUntil([this] { return service->dialIn.bDialInCallUp; }));
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("0"));
    ASSERT_TRUE(tickUntil([this] { return callEnded() && !service->dialIn.bDialInCallUp; }));
    EXPECT_FALSE(service->tcp.isListening());
    // A port that is taken: message 6010 and the path stored as off.
    QTcpServer other;
    // Port 0 lets the system pick a free one; other must stay alive to keep it taken.
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
    setSystem(QStringLiteral("0DialInTCPPort"), QString::number(other.serverPort()));
    env().prompts.clear();
    service->tcp.InitializeTCPDialIn();
    EXPECT_FALSE(service->tcp.isListening());
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("already in use"));
    // It was set to "1" above, so the "0" was written by InitializeTCPDialIn.
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "0DialInTCPEnabled"), "0");
    // No port stored: the same.
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
    SettingsStore::SaveSetting(SettingsStore::kApp, "System", "0DialInTCPPort", QString());
    service->tcp.InitializeTCPDialIn();
    // The prompts were not cleared in between, so two means one more message.
    EXPECT_EQ(env().prompts.size(), 2);
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "0DialInTCPEnabled"), "0");
}
