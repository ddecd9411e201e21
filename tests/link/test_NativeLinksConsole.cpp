// The engine on its native links (TCP, a serial port on a pseudo-terminal, a modem through the
// modem simulator) against the console simulator, with the site window's collections.
#include "Clock.h"
#include "CollectingHost.h"
#include "ConsoleFixtures.h"
#include "NativeLinks.h"
#include "ReplyBuilder.h"
#include "SerialPortNames.h"
#include "SimulatorProcess.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace rb = ReplyBuilder;

// Runs the request engine over its real link code against simulators in separate processes, and
// judges it by the requests the console recorded, the lines the host collected and the rows
// stored. A test first writes the reply files, starts the simulator and copies its TCP port or
// pseudo-terminal path into the set-up. Only then does it build the engine, which loads the site
// at once. From there the test drives time itself, ticking until a condition holds. The engine,
// host and simulators are shared through the fixture, so their order of destruction matters.
class NativeLinks_ : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SiteSetupRecord &site = CurrentSite();
        site.deriveFromEquipmentType();
        site.DataSpeed = 9600;
        site.ModemSpeed = 9600;
        site.DataBits = "8";
        site.DataStopBits = "0";
        site.COMPort = "0";
        site.ModemCOMPort = "0";
        site.TCPAddress = "127.0.0.1";
    }
    void TearDown() override
    {
        // The engine comes from the base fixture but was built on chost, a member of this class.
        // Members of this class are destroyed before those of the base, so the engine is released
        // here while chost and the simulator still exist.
        engine.reset();
        // The name is set through a static function, not held in the fixture, so it would
        // otherwise carry over into the next test.
        SerialPortNames::setDeviceName(1, QString());
        EngineTest::TearDown();
    }
    void reply(const QByteArray &command, const QByteArray &bytes)
    {
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), command, bytes));
    }
    // The extra arguments choose the transport: "--port 0" for TCP, with the actual port read back
    // from tcpPort(), or "--pty" for a pseudo-terminal. A second call replaces the earlier console
    // process.
    void startConsole(QStringList extra = {})
    {
        console = std::make_unique<SimulatorProcess>(QStringLiteral("consolesim"));
        ASSERT_TRUE(console->start(QStringList{"--fixtures", fixtures.path(), "--record", recordFile()} + extra))
            << console->errorText().toStdString();
    }
    void makeEngine(const EngineRules &rules = EngineRules::siteWindow())
    {
        engine = std::make_unique<RequestEngine>(chost, rules, NativeLinks::factory());
        chost.engine = engine.get();
        engine->loadSite();
    }
    // Ticks the one-second timer with the event loop running, until the condition holds.
    bool tickUntil(const std::function<bool()> &done, int maxTicks = 200)
    {
        // The condition is tested before each tick, so one that already holds costs none. Each
        // wait runs the event loop for at most 30 ms and ends early on success: 200 ticks give the
        // engine 200 of its seconds in about 6 real ones.
        for (int i = 0; i < maxTicks && !done(); ++i) {
            engine->tick();
            QTest::qWaitFor(done, 30);
        }
        // Asked once more because the condition may have come true during the last wait.
        return done();
    }
    bool idle() { return engine->queue().isEmpty() && !engine->state().bRequestInProcess; }
    QString recordFile() const { return fixtures.filePath(QStringLiteral("record.txt")); }
    QStringList recorded()
    {
        // A record that cannot be opened reads as no requests. Skipping empty parts drops the
        // entry after the final line feed.
        QFile f(recordFile());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    int setUpCollected() { return scalar("SELECT [Site Set Up Collected] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toInt(); }

    CollectingHost chost;
    QTemporaryDir fixtures;
    // Declared after fixtures so that it is destroyed first: the simulator goes before the
    // directory holding its replies and record.
    std::unique_ptr<SimulatorProcess> console;
};

// A JQX-M1 console over TCP: the set-up collection goes out in its order; without Collect Data
// the site is not marked collected.
TEST_F(NativeLinks_, SetupCollectionOverTcp)
{
    const QStringList expected = {"i90700", "i90200", "i50201", "i50202", "i50203", "i50204", "iA0100", "i60100",
                                  "i20100", "i60200", "i60400", "i60700", "i60900", "i62100", "i62300", "i62400",
                                  "i62800", "i62900", "i11300", "i61200", "i51700", "i50F00", "i50301", "i50302",
                                  "i50303", "i50304"};
    for (const QString &c : expected) reply(c.toLatin1(), rb::computer(c.toLatin1()));
    startConsole({"--port", "0"});
    CurrentSite().ConnectionType = "3";
    CurrentSite().TCPPort = console->tcpPort();
    makeEngine();
    // idle() alone also holds while nothing is queued yet, so the done flag is needed beside it.
    ASSERT_TRUE(tickUntil([this] { return engine->state().bSetupCollectionDone && idle(); }));
    // The whole list is compared, so a resend, a gap or a changed order fails the test.
    EXPECT_EQ(recorded(), expected);
    EXPECT_EQ(setUpCollected(), 0);
    EXPECT_TRUE(chost.lines.contains(StringTable::text(3673)));
    EXPECT_TRUE(commAlarms().isEmpty());
}

// A TCP console that refuses the connection, under the poller's rules: the error is shown and the
// link is failed.
TEST_F(NativeLinks_, RefusedTcpConnectLeavesTheLinkFailed)
{
    // Listening without a port number lets the system pick a free one. It is read before close(),
    // after which serverPort() would return 0, and then nobody listens there.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    CurrentSite().ConnectionType = "3";
    CurrentSite().TCPPort = port;
    makeEngine(EngineRules::poller());
    ASSERT_TRUE(tickUntil([this] { return engine->state().LinkState == LinkFailed; }, 20));
    EXPECT_TRUE(chost.lines.contains("*" + StringTable::text(6008) + "[" + QString::number(port) + "]"));
    engine->tick(); // no redial by default: the timer stops
    EXPECT_EQ(chost.timerStops, 1);
}

namespace {
QByteArray inventoryReply()
{
    QByteArray data;
    // The 3 is the number of values that follow it in the tank's row. Two tanks give the two
    // [Inventory Data] rows counted after a database collection.
    for (int t = 1; t <= 2; ++t)
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.0f * t) + rb::single(990) + rb::single(40);
    return rb::computer("i20100", data);
}
QByteArray alarmReply()
{
    return rb::computer("i11100", "02" "00" "05" "01" "02" "0512311000");
}
}

// "Collect Data" on a serial port (a pseudo-terminal by the serial-port rule) stores its replies.
TEST_F(NativeLinks_, CollectDataOverASerialPort)
{
    reply("i11300", rb::computer("i11300"));
    reply("i20100", inventoryReply());
    reply("i11100", alarmReply());
    for (const char *c : {"i50201", "i50202", "i50203", "i50204", "i20400", "i11200"}) reply(c, rb::computer(c));
    startConsole({"--pty"});
    ASSERT_TRUE(SerialPortNames::setDeviceName(1, console->ptyPath()));
    SiteSetupRecord &site = CurrentSite();
    // With this set, connecting asks only for i11300 instead of the long set-up list.
    site.QuickConnect = true;
    site.CollectInventory = -1;
    site.CollectAlarmHistory = -1;
    makeEngine();
    // Waiting for the connect step to finish keeps its request apart from those of CollectData.
    ASSERT_TRUE(tickUntil([this] { return engine->state().bSetupCollectionDone && idle(); }, 20));
    EXPECT_EQ(engine->state().LinkState, LinkUp);
    SiteCollections::CollectData(*engine);
    ASSERT_TRUE(tickUntil([this] { return idle() && engine->state().BatchEndState == 1; }, 60));
    // The first i11300 belongs to connecting, the second opens the collection itself.
    EXPECT_EQ(recorded(), QStringList({"i11300", "i11300", "i20100", "i50201", "i50202", "i50203", "i50204", "i20400",
                                       "i11100", "i11200"}));
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_EQ(count("[Alarm Data]"), 1);
    EXPECT_TRUE(chost.lines.contains(StringTable::text(3665)));
}

// The polling pass takes the site's due rows one by one, writes their capture files and moves
// each row on to its next due time.
TEST_F(NativeLinks_, PollingPassCollectsTheDueRows)
{
    // At 8:01 both rows, due at 8:00, are a minute overdue.
    Clock::set(QDateTime(QDate(2026, 5, 4), QTime(8, 1)));
    const QDateTime due(QDate(2026, 5, 4), QTime(8, 0));
    auto addRow = [&](const char *dataType, const char *storage) {
        exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
             " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
             " VALUES (?, ?, ?, ?, 3, 0, 0, 0, ?, 1, 0)",
             {kSite, due, dataType, storage, due.addSecs(-3600)});
        // Must directly follow the insert, since it returns the ID of the latest inserted row.
        return scalar("SELECT last_insert_rowid()").toLongLong();
    };
    const qint64 inv = addRow("5", "1");
    const qint64 alh = addRow("1", "2");
    reply("i11300", rb::computer("i11300"));
    reply("i20100", inventoryReply());
    reply("i11100", alarmReply());
    for (const char *c : {"i50201", "i50202", "i50203", "i50204", "i20400", "i11200"}) reply(c, rb::computer(c));
    startConsole({"--port", "0"});
    CurrentSite().ConnectionType = "3";
    CurrentSite().TCPPort = console->tcpPort();
    CurrentSite().QuickConnect = true;
    makeEngine();
    auto moved = [&](qint64 id) {
        return scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {id}).toDateTime() > Clock::now();
    };
    const bool done = tickUntil([&] { return moved(inv) && moved(alh) && idle(); }, 100);
    ASSERT_TRUE(done) << recorded().join(' ').toStdString() << " | " << engine->queue().entries().join(' ').toStdString()
                      << " | " << chost.lines.join('/').toStdString();
    for (qint64 id : {inv, alh}) {
        EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {id}).toInt(), 0);
        EXPECT_EQ(scalar("SELECT [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {id}).toInt(), 0);
    }
    const QDir txt(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath("txtfiles"));
    // QFileInfo gives size 0 for a missing file, so this also proves that the file exists.
    EXPECT_GT(QFileInfo(txt.filePath("inv00070.txt")).size(), 0);
    EXPECT_GT(QFileInfo(txt.filePath("alh00070.txt")).size(), 0);
    EXPECT_EQ(count("[Alarm Data]"), 1); // the alarm item also stores to the database
    EXPECT_EQ(count("[Inventory Data]"), 0); // the inventory item only to its file
    EXPECT_TRUE(commAlarms().isEmpty());
    Clock::reset();
}

// Adds a modem between engine and console. Each stage needs the one before: the modem is given the
// console's TCP port, and port 1 is given the modem's pseudo-terminal.
class ModemLinks : public NativeLinks_ {
protected:
    void startModem(const QString &dialNumber)
    {
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i11300", rb::computer("i11300")));
        startConsole({"--port", "0"});
        modem = std::make_unique<SimulatorProcess>(QStringLiteral("modemsim"));
        // Numbers not listed here, such as 555, reach the console; the four listed ones each fail
        // in their own way.
        ASSERT_TRUE(modem->start({"--console-port", QString::number(console->tcpPort()), "--dial-ms", "50", "--number",
                                 "111=busy", "--number", "222=no-carrier", "--number", "333=no-dialtone", "--number",
                                 "444=silence", "--record", fixtures.filePath("modem.txt")}))
            << modem->errorText().toStdString();
        ASSERT_TRUE(SerialPortNames::setDeviceName(1, modem->ptyPath()));
        SiteSetupRecord &site = CurrentSite();
        site.ConnectionType = "2";
        site.QuickConnect = true;
        site.DialTone = -1;
        site.DataDialNumber = dialNumber;
        makeEngine();
    }
    std::unique_ptr<SimulatorProcess> modem;
};

TEST_F(ModemLinks, DialledLinkComesUpAndCollects)
{
    startModem("555");
    ASSERT_TRUE(tickUntil([this] { return engine->state().bSetupCollectionDone && idle(); }, 30));
    EXPECT_EQ(recorded(), QStringList({"i11300"}));
    EXPECT_TRUE(chost.lines.contains(StringTable::text(3676)));
    EXPECT_TRUE(chost.lines.contains("ATDT,555" + StringTable::text(3677)));
}

// Failure results of the dial, and a modem that never answers the dial.
TEST_F(ModemLinks, FailedDialsEndInTheirMessages)
{
    const struct {
        const char *number;
        int stringId;
    } cases[] = {{"111", 3691}, {"222", 3688}, {"333", 3690}, {"444", 3669}};
    for (const auto &c : cases) {
        // A fresh host drops the lines of the case before, so the checks below see only this dial.
        chost = CollectingHost{};
        startModem(c.number);
        // Number 444 gets no answer at all, so the engine has to give up by its own count of
        // ticks.
        ASSERT_TRUE(tickUntil([this] { return engine->state().bTimerStopped; }, 120)) << c.number;
        EXPECT_EQ(engine->state().LinkState, LinkFailed) << c.number;
        EXPECT_TRUE(chost.lines.contains(StringTable::text(c.stringId))) << c.number;
        // This is the line a successful dial shows.
        EXPECT_EQ(chost.lines.count(StringTable::text(3676)), 0) << c.number;
        // Released before the next round replaces the host and the simulators it was using.
        engine.reset();
    }
}
