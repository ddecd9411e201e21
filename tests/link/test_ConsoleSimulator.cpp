// The request engine over a loopback TCP link to the console simulator, on a real database.
#include "Clock.h"
#include "ConsoleFixtures.h"
#include "EngineFixture.h"
#include "ReplyBuilder.h"
#include "RequestType.h"
#include "SimulatorProcess.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TcpTestLink.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace rb = ReplyBuilder;

// Replaces the fixture's fake link with a real socket to a simulator process. A test writes its
// reply and behaviour files first, then calls startConsole, queues requests and compares the
// database rows, the alarms and the simulator's record of received commands.
class EngineOverConsole : public EngineTest {
protected:
    void SetUp() override
    {
        // Must run first: the base set-up writes ConnectionType 1 into the current site, which the
        // TCP value 3 below has to override.
        EngineTest::SetUp();
        CurrentSite().SecurityEnabled = -1;
        CurrentSite().SecurityCode = QStringLiteral("246810");
        CurrentSite().ConnectionType = QStringLiteral("3");
    }
    void startConsole()
    {
        // Port 0 lets the system pick a free port, which tcpPort reports afterwards. The security
        // code has to equal the one SetUp puts in the site record.
        ASSERT_TRUE(console.start({"--fixtures", fixtures.path(), "--port", "0", "--security", "246810", "--record",
                                   recordFile(), "--exit-on-stdin-close"}))
            << console.errorText().toStdString();
        engine = std::make_unique<RequestEngine>(host, EngineRules::siteWindow(), tcpTestLinkFactory(QStringLiteral("127.0.0.1"), console.tcpPort()));
        engine->loadSite();
        // This tick only starts the connection; it completes in the event loop, hence the wait of
        // up to 5 seconds.
        engine->tick();
        ASSERT_TRUE(QTest::qWaitFor([this] { return engine->state().LinkState == LinkUp; }, 5000));
    }
    QString recordFile() const { return fixtures.filePath(QStringLiteral("record.txt")); }
    QStringList recorded()
    {
        QFile f(recordFile());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Both conditions are needed, because a request can have left the queue and still be waiting
    // for its reply. The wait runs the event loop but does not tick the engine, so no engine
    // seconds pass here.
    bool waitIdle(int ms = 10000)
    {
        return QTest::qWaitFor([this] { return engine->queue().isEmpty() && !engine->state().bRequestInProcess; }, ms);
    }
    // Ticks the one-second timer with the event loop running between ticks.
    void timedTicks(int n)
    {
        // Each tick counts as one second to the engine but takes about 5 ms here, so 31 ticks need
        // roughly 155 ms.
        for (int i = 0; i < n; ++i) {
            engine->tick();
            QTest::qWait(5);
        }
    }
    // Builds one record for each of two tanks. The count field of 3 matches the three values that
    // follow it, and the first value is 1000 for tank 1 and 2000 for tank 2.
    static QByteArray inventoryReply()
    {
        QByteArray data;
        for (int t = 1; t <= 2; ++t)
            data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.0f * t) + rb::single(990) + rb::single(40);
        return rb::computer("i20100", data);
    }

    QTemporaryDir fixtures;
    SimulatorProcess console{QStringLiteral("consolesim")};
};

TEST_F(EngineOverConsole, BatchIsDecodedIntoInventoryRows)
{
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i20100", inventoryReply()));
    // The reply comes in small pieces with pauses, so the engine has to join them before it can
    // decode the two rows.
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "i20100", "chunks 7,3,11\npause-ms 20\n"));
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i10100", rb::computer("i10100", "0000")));
    startConsole();
    engine->addRequests(RequestType::ManualCollect, "i20100&&i10100");
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_EQ(recorded(), QStringList({"i20100", "i10100"}));
    EXPECT_TRUE(commAlarms().isEmpty());
}

TEST_F(EngineOverConsole, SilentConsoleGivesOneTimeoutAlarm)
{
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i20100", inventoryReply()));
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "i20100", "silence\n"));
    startConsole();
    engine->addRequests(RequestType::TankRefresh, "i20100");
    // The console must have received the command before the ticks start, otherwise they would not
    // measure its silence.
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorded().size() == 1; }, 5000));
    timedTicks(31);
    EXPECT_EQ(commAlarms(), QStringList({"02"}));
    EXPECT_EQ(host.lines.count(StringTable::text(3696)), 1);
    EXPECT_EQ(count("[Inventory Data]"), 0);
}

TEST_F(EngineOverConsole, PollingEntryAnsweredBadlyFourTimes)
{
    Clock::set(QDateTime(QDate(2026, 5, 4), QTime(8, 1)));
    const QDateTime due(QDate(2026, 5, 4), QTime(7, 0));
    exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
         " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
         " VALUES (?, ?, '0', '0', 3, 1, 1, 1, ?, 1, 0)",
         {kSite, due, due});
    const qint64 row = scalar("SELECT last_insert_rowid()").toLongLong();
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i20100", inventoryReply()));
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "i20100", "bad-checksum\n"));
    startConsole();
    // The test fills in the current polling item itself instead of running a polling pass. ID ties
    // it to the row inserted above, which the engine updates when it gives up.
    PollingQueueItem &item = engine->state().CurrentPollingItem;
    item.Found = true;
    item.ID = row;
    item.DataType = QStringLiteral("0");
    item.Period = 1;
    item.DateTime = due;
    // The leading A is not part of what is sent: the console records plain i20100.
    engine->addRequests(RequestType::PollDatabase, "Ai20100");
    ASSERT_TRUE(waitIdle());
    // The first send and the row's 3 retries make four, and the four bad replies together raise a
    // single alarm.
    EXPECT_EQ(recorded(), QStringList(4, QStringLiteral("i20100")));
    EXPECT_EQ(commAlarms(), QStringList({"03"}));
    EXPECT_EQ(count("[Inventory Data]"), 0);
    const QDateTime next = scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {row}).toDateTime();
    EXPECT_GT(next, Clock::now());
    // The entry is put off, not dropped: with the clock set to 08:01, its next time falls after
    // that and at most 300 seconds later.
    EXPECT_LE(next, Clock::now().addSecs(300));
    EXPECT_EQ(scalar("SELECT [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {row}).toInt(), 0);
    Clock::reset();
}
