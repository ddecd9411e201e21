// The real server on the session bus with the NRV and Halvix modules, connected to nrvsim over
// TCP and a pseudo-terminal; the client answers the data-store events through Kestore.
#include "BusReply.h"
#include "ConsoleFixtures.h"
#include "DataStore.h"
#include "LqtReports.h"
#include "LqtTables.h"
#include "NrvBusClient.h"
#include "NrvDefinitions.h"
#include "OmbrixFixture.h"
#include "RepliesState.h"
#include "ReplyRoadState.h"
#include "SiteSetupRecord.h"
#include "SerialPortNames.h"
#include "SimulatorProcess.h"
#include "TrellonServerExClient.h"
#include "TrellonServerExTypes.h"
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// Runs the server as a separate process against the station simulator and judges it from outside:
// by the results of its bus calls, the commands the simulator records, the log files and the
// database rows. The fixture seeds definitions, site and reply files. A test then starts the
// station, then the server, then connects, in that order, because the TCP port or pseudo-terminal
// path exists only once the simulator runs. Console answers come back as client events, and
// session() passes them to the reply decoders in the test's own process, so rows can be counted
// there.
const QString kServer = QStringLiteral(OMBRIX_BINARY_DIR "/bin/TrellonServerEx");
// Must stay equal to the literal 11 in the SQL inserts of SetUp.
constexpr int kSite = 11;

using Client = NrvBusClient;

class NRVStationsTest : public OmbrixTest {
protected:
    // The base SetUp comes first, since env() and exec() are used from here on. The definition
    // rows are written and the database closed again before a test starts the server.
    void SetUp() override
    {
        OmbrixTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        QString error;
        ASSERT_TRUE(ZtDefinitions::open(&error)) << error.toStdString();
        ASSERT_TRUE(NrvDefinitions::addStationRows());
        ASSERT_TRUE(NrvDefinitions::addConsoleRows());
        ZtDefinitions::close();
        replies::ResetState();
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label]) VALUES (11, 'Alpha')"));
        for (int t = 1; t <= 2; ++t)
            ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (11, ?, 2)", {t}));
        // session() dispatches console answers inside the test process, so the current site is
        // filled in here as well as in the database.
        CurrentSite().SiteID = kSite;
        CurrentSite().Label = QStringLiteral("Alpha");
        CurrentSite().CollectCompliance = -1;
        CurrentSite().Units = QStringLiteral("1");
        fixtures = env().path("station");
        ASSERT_TRUE(QDir().mkpath(fixtures));
        // Each pair is a command, without security code, and the reply the station gives to it.
        // The 3010 record runs from 000002 on 2026-01-05 to 000004, seconds first, so from 02:00
        // to 04:00; the one of 3020 ends at 03:00. The leak test figures checked in session()
        // follow from these values and from 2010 and 2020, so change them together.
        const QList<std::pair<QByteArray, QByteArray>> replies = {
            {"0100", "02"}, {"0510", "REGULAR"}, {"0520", "DIESEL"}, {"0610", "SUPER"}, {"0620", "GAS OIL"},
            {"0710", "96.0"}, {"0720", "120.0"}, {"1100", "DEPOT FIVE"}, {"1200", "MAIN ROAD"}, {"1300", "TOWN"}, {"1400", "1"},
            {"2010", "12000.00" "11900.00" "03000.00" "00120.50" "00001.50" "00015.50" "00040.00"},
            {"2020", "05000.00" "04950.00" "10000.00" "00080.00" "00000.00" "00014.00" "00000.00"},
            {"3010", "000002202601050" "000004202601050" "07500.00"},
            {"3020", "000002202601050" "000003202601050" "03000.00"},
            {"line-P", "P\r\nCOMMAND ?\r\n"}};
        for (const auto &[command, reply] : replies)
            ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, command, reply));
        replies::ResetState();
    }
    void TearDown() override
    {
        replies::ResetState();
        OmbrixTest::TearDown();
    }

    // Port 0 lets the system choose a free port, which connectTcp() reads back from the station.
    // The recording file is the one record() reads, and the security code must match the one given
    // in startServer().
    void startStation(const QStringList &extra)
    {
        ASSERT_TRUE(station.start(QStringList{"--fixtures", fixtures, "--pty", "--port", "0", "--security", "4321",
                                              "--transparent-command", "9000", "--record", env().path("station.rec")}
                                  + extra))
            << station.errorText().toStdString();
    }

    // The data store is opened and Advise called before any test connects, because the server's
    // data-store events are answered by this client.
    void startServer(int equipmentType)
    {
        QString error;
        ASSERT_TRUE(server.start(kServer, 10000, &error, env().processEnvironment())) << error.toStdString();
        client = std::make_unique<Client>(server.proxy(), kSite);
        ASSERT_EQ(client->store.OpenDataStore("TrellonDataStore"), 0);
        ASSERT_EQ(server.proxy()->Advise().value(), 0);
        server.proxy()->setSiteName("Depot 5");
        // The blanks are deliberate: the station knows the code as 4321, so connecting succeeds
        // only if the server drops them.
        server.proxy()->setSecurityCode(" 4321 ");
        server.proxy()->setPacketTimeOut(1);
        server.proxy()->setConnectTimeOut(10);
        server.proxy()->setEquipmentType(equipmentType);
    }

    // Returns the server's own result, or -1000 when the bus call itself failed. The checks are
    // EXPECT ones because gtest's ASSERT macros need a function returning void.
    int connectTcp()
    {
        QDBusPendingReply<int> r = server.proxy()->Connect(oIP, "", "127.0.0.1", QString::number(station.tcpPort()), "", 9600, optNone, 8, 1.0, "");
        EXPECT_TRUE(finish(r));
        EXPECT_FALSE(r.isError()) << r.error().message().toStdString();
        return r.isError() ? -1000 : r.value();
    }

    // The list is cleared before sending, so its first entry belongs to this command. The call's
    // result of 0 does not carry the answer, which arrives later as an event; after 60 seconds
    // without one an empty array is returned and the caller's prefix check fails.
    QByteArray zt(const QString &command)
    {
        client->zt.clear();
        QDBusPendingReply<int> r = server.proxy()->DirectZtSend(command, int(command.size()));
        EXPECT_TRUE(finish(r));
        EXPECT_EQ(r.value(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !client->zt.isEmpty(); }, 60000)) << command.toStdString();
        return client->zt.value(0);
    }

    // One entry for each non-empty line the station recorded, in order. A file that cannot be
    // opened gives an empty list.
    QStringList record()
    {
        QFile f(env().path("station.rec"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }

    // Despite the key "Version", the value expected here is the model: a station answering 1.23 to
    // 0200 is stored as 5000.
    QString storedVersion()
    {
        QString v;
        client->store.ReadDataStoreConfig(kSite, "Stations", "0", "Version", v);
        return v;
    }

    // Connects, reads and sets the clock, and stores the console answers through the decoders.
    void session(int equipmentType, const QByteArray &version, const QString &model, const QByteArray &labelCommand)
    {
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "0200", version));
        // A fixed date far from the real one shows that GetTime returns the station's clock and
        // not the computer's.
        startStation({"--clock", "2026-03-04T05:06:07"});
        startServer(equipmentType);
        ASSERT_EQ(connectTcp(), 0);
        EXPECT_EQ(storedVersion(), model);
        const QStringList connected = record();
        EXPECT_TRUE(connected.contains("0100"));
        EXPECT_TRUE(connected.contains("0200"));
        EXPECT_TRUE(connected.contains(QString::fromLatin1(labelCommand)));
        QFile log(env().path("Log"));
        const QStringList statusLogs = QDir(env().path("Log")).entryList({"*ComStatus.log"});
        ASSERT_FALSE(statusLogs.isEmpty());
        QFile status(env().path("Log/" + statusLogs.first()));
        ASSERT_TRUE(status.open(QIODevice::ReadOnly));
        const QByteArray statusText = status.readAll();
        // The log shows the version times one hundred, so 1.23 is looked for as 123. The default
        // number format rounds to six digits, which hides the floating-point error of the product.
        EXPECT_TRUE(statusText.contains("Station Software version: " + QByteArray::number(version.toDouble() * 100))) << statusText.toStdString();
        EXPECT_FALSE(statusText.contains("is unknown to Trellon Plus"));

        QDBusPendingReply<int, QString> time = server.proxy()->GetTime();
        ASSERT_TRUE(finish(time));
        ASSERT_FALSE(time.isError()) << time.error().message().toStdString();
        const QDateTime read = QDateTime::fromString(time.argumentAt<1>(), Qt::ISODate);
        // The minute of tolerance covers the time that passes between starting the station and
        // reading its clock.
        EXPECT_LE(qAbs(read.secsTo(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)))), 60) << time.argumentAt<1>().toStdString();

        QDBusPendingReply<int> set = server.proxy()->SetTime("2027-01-03T08:09:10");
        ASSERT_TRUE(finish(set));
        ASSERT_FALSE(set.isError()) << set.error().message().toStdString();
        EXPECT_EQ(set.value(), 0);
        // Skips what was recorded while connecting and the two commands of the GetTime above,
        // leaving only what SetTime sent.
        QStringList lines = record().mid(connected.size() + 2);
        if (model == "9000") {
            // The line side is set first, in transparent mode, and left again.
            ASSERT_GE(lines.size(), 8) << record().join(" / ").toStdString();
            EXPECT_EQ(lines.mid(0, 4), QStringList({"9000", "line P", "line C", QString("line %1").arg(QDateTime::currentDateTime().toString("MM-dd-yyyy"))}));
            // Everything up to "line X" belongs to the line side. Cutting it off lets the
            // comparison below serve every model; a missing "line X" gives -1 and stops here.
            const int x = int(lines.indexOf("line X"));
            ASSERT_GT(x, 0);
            lines = lines.mid(x + 1);
        }
        // For 2027-01-03T08:09:10 the time goes out seconds first, 7201 then 10 09 08, and the
        // date as 7301 then 2027 01 03 and a weekday digit. That digit is 6 for this Sunday, in
        // line with the 0 of Monday 2026-01-05 in the leak records. Comparing the whole list also
        // catches extra or reordered commands.
        EXPECT_EQ(lines, QStringList({"0001[00][00][00][00][00][00][00][00][00][00]", "7201100908", "7301202701036", "0021"}));
        // Reading the clock again proves the station took the new time, not merely that the
        // commands were sent.
        QDBusPendingReply<int, QString> again = server.proxy()->GetTime();
        ASSERT_TRUE(finish(again));
        EXPECT_LE(qAbs(QDateTime::fromString(again.argumentAt<1>(), Qt::ISODate).secsTo(QDateTime(QDate(2027, 1, 3), QTime(8, 9, 10)))), 60);

        const QByteArray inventory = zt("i20100");
        EXPECT_TRUE(inventory.startsWith("\x01i20100")) << inventory.toStdString();
        ASSERT_TRUE(ReplyRoad::dispatch(kSite, 1, false, inventory)) << inventory.toStdString();
        // One row for each tank that has an inventory reply, 2010 and 2020.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM [Inventory Data]").toInt(), 2);
        const QByteArray leaks = zt("i20700");
        // The escape \x01 ends at the "i" only because that is no hexadecimal digit; a letter from
        // a to f there would be read as part of it.
        EXPECT_TRUE(leaks.startsWith("\x01i20700")) << leaks.toStdString();
        ASSERT_TRUE(ReplyRoad::dispatch(kSite, 1, false, leaks)) << leaks.toStdString();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM [Tank Leak Test Compliance Data]").toInt(), 2);
        // Tank 1: two hours, 7500 of 12000 + 3000.
        EXPECT_NEAR(scalar("SELECT MAX([% Full Volume]) FROM [Tank Leak Test Compliance Data]").toDouble(), 50, 0.01);
        // Tank 1's test lasts two hours and tank 2's one, so the maximum is tank 1's.
        EXPECT_NEAR(scalar("SELECT MAX([Duration]) FROM [Tank Leak Test Compliance Data]").toDouble(), 2, 0.01);
        // The test's start and end volume come from the station's own leak record, under its tank.
        EXPECT_EQ(scalar("SELECT group_concat([Volume] || '@' || [Date & time], ',') FROM (SELECT * FROM"
                         " [Tank Leak Test Compliance Data] ORDER BY [Volume])").toString(),
                  "3000.0@2026-01-05 02:00:00,7500.0@2026-01-05 02:00:00");

        // The trace holds every frame with the security code masked.
        const QStringList traces = QDir(env().path("Log")).entryList({"*NRV.trc"});
        ASSERT_EQ(traces.size(), 1);
        QFile trace(env().path("Log/" + traces.first()));
        ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
        const QByteArray traced = trace.readAll();
        EXPECT_TRUE(traced.contains("****0100")) << traced.left(400).toStdString();
        EXPECT_FALSE(traced.contains("4321"));
    }

    QString fixtures;
    SimulatorProcess station{QStringLiteral("nrvsim")};
    TrellonServerExClient server;
    // Built on the server's proxy and declared last, so it is destroyed before the server and the
    // station.
    std::unique_ptr<Client> client;
};
}

TEST_F(NRVStationsTest, Nrv5000Session) { session(oetNRV5000, "1.23", "5000", "0510"); }

TEST_F(NRVStationsTest, Nrv9000SessionSetsTheLineSideToo) { session(oetNRV9000, "2.50", "9000", "0510"); }

// This model reads its labels with 0610 where the other two sessions expect 0510.
TEST_F(NRVStationsTest, HalvixSessionReadsItsOwnLabels) { session(oetHALVIX, "3.10", "1001", "0610"); }

// Fault mended: a clock reply that cannot be read fails GetTime instead of giving a made-up time.
TEST_F(NRVStationsTest, UnreadableClockFailsOverThePseudoTerminal)
{
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "0200", "1.23"));
    startStation({});
    // The pseudo-terminal's path is known only after the station has started; it is registered as
    // port 1, the number passed to Connect below.
    ASSERT_TRUE(SerialPortNames::setDeviceName(1, station.ptyPath()));
    startServer(oetNRV5000);
    QDBusPendingReply<int> r = server.proxy()->Connect(oCOM_PORT, "1", "", "", "", 9600, optNone, 8, 1.0, "");
    ASSERT_TRUE(finish(r));
    ASSERT_EQ(r.value(), 0);
    // Written after connecting, so only the later clock read meets it. Read seconds first it means
    // 99 seconds, 61 minutes and 99 hours, all out of range.
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "7200", "996199"));
    QDBusPendingReply<int, QString> time = server.proxy()->GetTime();
    ASSERT_TRUE(finish(time));
    // Either a bus error or a non-zero result counts as failure.
    EXPECT_TRUE(time.isError() || time.argumentAt<0>() != 0);
}

TEST_F(NRVStationsTest, StuckInTransparentModeAndBasicModeFail)
{
    const struct {
        const char *option;
        int failure;
        const char *framing;
    } cases[] = {{"--transparent", 111, nullptr},
                 {"--basic", 109, nullptr},
                 // The console-format probe is SOH and the command with no end character.
                 {"--basic", 109, "--console-framing-only"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + (c.framing ? c.framing : ""));
        // Station, server and client are local to the loop, so no case inherits the state of the
        // one before.
        SimulatorProcess sim(QStringLiteral("nrvsim"));
        QStringList args{"--fixtures", fixtures, "--port", "0", "--security", "4321", c.option, "--record", env().path("stuck.rec")};
        if (c.framing)
            args << c.framing;
        ASSERT_TRUE(sim.start(args));
        TrellonServerExClient s;
        QString error;
        ASSERT_TRUE(s.start(kServer, 10000, &error, env().processEnvironment())) << error.toStdString();
        Client cl(s.proxy(), kSite);
        ASSERT_EQ(cl.store.OpenDataStore("TrellonDataStore"), 0);
        ASSERT_EQ(s.proxy()->Advise().value(), 0);
        s.proxy()->setSiteName("Depot 5");
        s.proxy()->setSecurityCode("4321");
        s.proxy()->setPacketTimeOut(1);
        s.proxy()->setEquipmentType(oetNRV5000);
        QDBusPendingReply<int> r = s.proxy()->Connect(oIP, "", "127.0.0.1", QString::number(sim.tcpPort()), "", 9600, optNone, 8, 1.0, "");
        ASSERT_TRUE(finish(r));
        // The refusal must come as Connect's return value, not as a bus error.
        ASSERT_FALSE(r.isError()) << r.error().message().toStdString();
        EXPECT_EQ(r.value(), c.failure) << c.option;
        // The last two cases share result 109, so only the recorded lines show that the
        // console-format probe arrived without an end character.
        if (c.framing) {
            QFile record(env().path("stuck.rec"));
            ASSERT_TRUE(record.open(QIODevice::ReadOnly));
            const QByteArray lines = record.readAll();
            EXPECT_TRUE(lines.contains("zt 100\n")) << lines.toStdString();
            EXPECT_FALSE(lines.contains("!zt-cr")) << lines.toStdString();
        }
    }
}

// The 9000's line side in transparent mode: an alarm read also reads the LQT 4000's status
// report, and its configuration and archives land in the station tables under the station's own
// number.
TEST_F(NRVStationsTest, Nrv9000LineSideStoresItsConfigurationAndArchives)
{
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "0200", "2.50"));
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "line-S", LqtReports::statusReport(LqtReports::Status{9000})));
    // Takes the place of the short line-P reply written by SetUp.
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "line-P", LqtReports::programmingReport()));
    QString error;
    ASSERT_TRUE(ZtDefinitions::open(&error)) << error.toStdString();
    ASSERT_TRUE(ZtDefinitions::addRow({"111", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"}));
    ZtDefinitions::close();
    startStation({});
    startServer(oetNRV9000);
    ASSERT_EQ(connectTcp(), 0);
    // Waiting for this answer matters: the alarm request is what makes the server read the line
    // side, so the tables are checked only afterwards.
    const QByteArray alarms = zt("i11100");
    EXPECT_TRUE(alarms.startsWith("\x01i11100")) << alarms.toStdString();
    QString statNo;
    client->store.ReadDataStoreConfig(kSite, "Stations", "0", "StatNo", statNo);
    // A missing or unreadable number converts to 0, which would make the queries below
    // meaningless.
    ASSERT_GT(statNo.toInt(), 0);
    const QVariantList station{statNo.toInt()};
    EXPECT_EQ(lqtScalar("Trellon2", "SELECT count(*) FROM Nodes WHERE StatNo = ?", station).toInt(), 2);
    EXPECT_EQ(lqtScalar("Trellon2", "SELECT count(*) FROM Objects WHERE StatNo = ? AND Enabled <> 0", station).toInt(), 6 + 2 + 1);
    EXPECT_EQ(lqtScalar("Trellon2LQT", "SELECT PhoneNumber FROM LQTCallBack WHERE StatNo = ?", station).toString(), "555-0123456");
    EXPECT_EQ(lqtScalar("Trellon2LQT", "SELECT count(*) FROM LQTProbeTarget WHERE StatNo = ?", station).toInt(), 6);
    EXPECT_EQ(lqtScalar("Trellon2LQT", "SELECT PumpShutdownMinutes FROM PumpConfig WHERE StatNo = ?", station).toInt(), 30);
    // DISTINCT folds repeated codes together, so this checks which codes were stored, not how many
    // alarms.
    EXPECT_EQ(lqtScalar("Trellon2Archives", "SELECT group_concat(DISTINCT CodeDefNo) FROM (SELECT CodeDefNo FROM Alarms"
                                            " WHERE StatNo = ? ORDER BY CodeDefNo)", station).toString(), "7,13,15,156");
    EXPECT_EQ(lqtScalar("Trellon2Archives", "SELECT count(*) FROM LineLeaks WHERE StatNo = ?", station).toInt(), 4);
    // No alarm may be filed under another station's number.
    EXPECT_EQ(lqtScalar("Trellon2Archives", "SELECT count(*) FROM Alarms WHERE StatNo <> ?", station).toInt(), 0);
    closeLqtScalars();
    // The line side was left again.
    const QStringList lines = record();
    EXPECT_EQ(lines.filter("line ").last(), "line X");
}
