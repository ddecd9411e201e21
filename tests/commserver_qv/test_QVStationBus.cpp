// The real server on the session bus with the QV module, connected to qvsim over loopback TCP:
// the configuration and table definitions land in "TrellonDataStore" through the data-store
// events, console commands come back in console format and are stored by the suite's decoders,
// archives continue where they stopped, and the clock converts with the station's zone and rule.
#include "BusReply.h"
#include "NrvDefinitions.h"
#include "OmbrixFixture.h"
#include "QvBusClient.h"
#include "QvStationData.h"
#include "RepliesState.h"
#include "ReplyRoadState.h"
#include "SimulatorProcess.h"
#include "SiteSetupRecord.h"
#include "TrellonServerExTypes.h"
#include "uQVClock.h"
#include <QDir>
#include <QTest>
#include <csignal>

namespace {
const QString kServer = QStringLiteral(OMBRIX_BINARY_DIR "/bin/TrellonServerEx");
// The rows inserted in SetUp spell this number out as 11, so the two have to change together.
constexpr int kSite = 11;

// Each test runs two child processes, the simulated station and the server, and talks to the
// server only over D-Bus. SetUp prepares the database rows and the station's files but starts
// nothing; connect() starts the station, then the server, and makes the call that links them. The
// tests then judge from three sides: what the client received, what reached the data store or the
// database, and what the station recorded.
class QVStationBus : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is;
        // client is null then, which reset() accepts.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        QString error;
        ASSERT_TRUE(QvStationData::addStationRows(&error)) << error.toStdString();
        ASSERT_TRUE(NrvDefinitions::addConsoleRows()); // the i201 answer
        ASSERT_TRUE(QvStationData::addConsoleRows());
        ZtDefinitions::close();
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label]) VALUES (11, 'Alpha')"));
        // Tanks 1 and 2 are the ones the reconciliation records and the alarm checks refer to.
        for (int t = 1; t <= 2; ++t)
            ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (11, ?, 2)", {t}));
        replies::ResetState();
        CurrentSite().SiteID = kSite;
        CurrentSite().Label = QStringLiteral("Alpha");
        CurrentSite().Units = QStringLiteral("1");
        const QString dir = env().path("station");
        ASSERT_TRUE(QDir().mkpath(dir));
        using namespace QvStationData;
        // The station's arguments below name these files, so they are written before connect()
        // starts it.
        ASSERT_TRUE(writeFile(dir + "/config", image()));
        ASSERT_TRUE(writeFile(dir + "/tables", tableDefinitions()));
        ASSERT_TRUE(writeFile(dir + "/inloc", inlocRecord()));
        ASSERT_TRUE(writeFile(dir + "/alarms", alarmRecords()));
        ASSERT_TRUE(writeFile(dir + "/recon", reconRecord(1, 5000, 1000, 800) + reconRecord(2, 3000, 0, 500)));
        // Port 0 lets the system pick a free port, which connect() reads back from the station.
        // The security code equals the default argument of connect(). Each table's signature comes
        // from QvStationData, the same source the request check in the first test uses. The
        // --record file is the one recorded() reads.
        stationArgs = {"--port", "0", "--security", "4321", "--config-file", dir + "/config", "--tables-file", dir + "/tables",
                       "--table", QString("1:%1:68=%2/inloc").arg(signature(1)).arg(dir),
                       "--table", QString("2:%1:6=%2/alarms").arg(signature(2)).arg(dir),
                       "--table", QString("3:%1:49=%2/recon").arg(signature(3)).arg(dir),
                       "--memory", "82=02", "--memory", "1301=0a05", "--record", env().path("station.rec")};
    }
    void TearDown() override
    {
        // The client was built on the server's proxy, so it goes first, while server still exists.
        client.reset();
        replies::ResetState();
        OmbrixTest::TearDown();
    }
    // Returns the result of the server's Connect call, or -1000 when a process did not start or
    // the bus call failed. It reports through ADD_FAILURE because the ASSERT macros return without
    // a value and do not compile in a function returning int. Callers therefore have to check for
    // 0 themselves.
    int connect(const QString &securityCode = "4321")
    {
        // The station comes up first: its port is known only once it runs, and the Connect call
        // below needs it.
        if (!station.start(stationArgs)) {
            ADD_FAILURE() << station.errorText().toStdString();
            return -1000;
        }
        QString error;
        if (!server.start(kServer, 10000, &error, env().processEnvironment())) {
            ADD_FAILURE() << error.toStdString();
            return -1000;
        }
        // The store is opened and Advise called before Connect, so the client is already listening
        // when the server starts to deliver configuration and table definitions.
        client = std::make_unique<QvBusClient>(server.proxy(), kSite);
        EXPECT_EQ(client->store.OpenDataStore("TrellonDataStore"), 0);
        EXPECT_EQ(server.proxy()->Advise().value(), 0);
        server.proxy()->setSiteName("Depot 5");
        server.proxy()->setSecurityCode(securityCode);
        server.proxy()->setPacketTimeOut(1);
        server.proxy()->setConnectTimeOut(10);
        server.proxy()->setEquipmentType(oetQV);
        QDBusPendingReply<int> r = server.proxy()->Connect(oIP, "", "127.0.0.1", QString::number(station.tcpPort()), "", 9600, optNone, 8, 1.0, "");
        EXPECT_TRUE(finish(r));
        EXPECT_FALSE(r.isError()) << r.error().message().toStdString();
        return r.isError() ? -1000 : r.value();
    }
    // Sends a console command and returns the first reply. The bus call itself yields only a
    // status; the reply arrives separately in client->zt, which is why the list is cleared before
    // sending and then polled for up to 60 seconds. With no reply the test is marked failed and an
    // empty array comes back.
    QByteArray zt(const QString &command)
    {
        client->zt.clear();
        QDBusPendingReply<int> r = server.proxy()->DirectZtSend(command, int(command.size()));
        EXPECT_TRUE(finish(r));
        EXPECT_EQ(r.value(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !client->zt.isEmpty(); }, 60000)) << command.toStdString();
        return client->zt.value(0);
    }
    // A failed read comes back as its return code in angle brackets, such as <1169>, so a failing
    // comparison shows the code instead of an empty text.
    QString config(const char *object, const QString &index, const char *property)
    {
        QString v;
        const int rc = client->store.ReadDataStoreConfig(kSite, object, index, property, v);
        return rc == 0 ? v : QStringLiteral("<%1>").arg(rc);
    }
    int lastRecord(int table)
    {
        QString name;
        // last starts at -1, so a read that leaves it untouched cannot be taken for a record
        // number.
        int32_t size = 0, time = 0, sig = 0, last = -1;
        float a = 0, b = 0;
        client->store.ReadDataStoreTableDef(kSite, table, name, size, time, a, b, sig, last);
        return last;
    }
    // Reads the station's whole record afresh on each call, so callers can compare the count
    // before and after a step. The text is matched anywhere in a line, not just at its start. A
    // file that cannot be opened gives an empty list.
    QStringList recorded(const QString &prefix)
    {
        QFile f(env().path("station.rec"));
        QStringList out;
        if (f.open(QIODevice::ReadOnly))
            for (const QString &l : QString::fromLatin1(f.readAll()).split('\n'))
                if (l.contains(prefix))
                    out << l;
        return out;
    }
    // The six clock bytes a Set Clock carries for this station time, in hex.
    static QString clockHex(const QDateTime &station) { return QString::fromLatin1(uQVClock::ClockBytes(uQVClock::ClockValue(station)).toHex()); }

    // SIGTERM or SIGINT while a station is connected: the server closes the link as Disconnect does
    // (the station gets its close packet, the client hears the disconnect) and ends with exit code 0.
    void stopMidSession(int signal)
    {
        ASSERT_EQ(connect(), 0);
        QList<int> statuses;
        // Connected only after connect() has returned, so the statuses of the connection being set
        // up are not collected.
        QObject::connect(server.proxy(), &TrellonServerExProxy::OnConnectStatus, server.proxy(),
                         [&](uint, int status, int) { statuses << status; });
        // Counted before the signal, so that only a close packet recorded afterwards satisfies the
        // check below.
        const qsizetype closes = recorded("rx close").size();
        QProcess &process = server.process();
        ASSERT_EQ(::kill(pid_t(process.processId()), signal), 0);
        // The client answers the server's last events meanwhile.
        ASSERT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000));
        // A process killed by the signal's default action would report CrashExit here; NormalExit
        // shows that the server handled the signal and ended by itself.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_GT(recorded("rx close").size(), closes);
        EXPECT_TRUE(statuses.contains(int(occDisconnected))) << statuses.size();
    }

    // Members are destroyed in reverse order: client before server, whose proxy it uses, and the
    // station last.
    QStringList stationArgs;
    SimulatorProcess station{QStringLiteral("qvsim")};
    TrellonServerExClient server;
    std::unique_ptr<QvBusClient> client;
};
}

TEST_F(QVStationBus, ConnectStoresConfigurationAndAnswersInConsoleFormat)
{
    ASSERT_EQ(connect(), 0);
    // The configuration and the table definitions, through the data-store events.
    EXPECT_EQ(config("Stations", "0", "Version"), "12");
    EXPECT_EQ(config("StationQVSetup", "0", "TankConfig"), "2");
    EXPECT_EQ(config("QVTankConfig", "2", "TankDiameter"), "96");
    EXPECT_EQ(config("QVTankConfig", "5", "ManifoldGroupTank"), "E");
    EXPECT_EQ(config("QVFuelNames", "1", "FuelName"), "Unleaded Plus"); // the built-in fuel table
    EXPECT_EQ(config("QVTankConfig", "2", "SoundVelocityAt20C"), "1.153");
    EXPECT_EQ(config("StationQVSetup", "0", "SIBVersion"), "V1.2/SIB-2.03X");
    EXPECT_EQ(config("Stations", "0", "TimeZone"), "2");
    // The time of the call is not known in advance, so the test only asks that the read did not
    // end with code 1169.
    EXPECT_NE(config("Stations", "0", "LastCalled"), "<1169>");
    int32_t tables = 0;
    ASSERT_EQ(client->store.ReadDataStoreTableDefCount(kSite, tables), 0);
    EXPECT_EQ(tables, 7);
    int32_t fields = 0;
    ASSERT_EQ(client->store.ReadDataStoreFieldDefCount(kSite, 3, fields), 0);
    EXPECT_EQ(fields, 12);

    // A live snapshot: one inventory row per tank.
    const QByteArray inventory = zt("i20100");
    // The hex escape ends at the "i", which is no hex digit; a command starting with a letter from
    // a to f would be swallowed by it and need a split literal.
    EXPECT_TRUE(inventory.startsWith("\x01i20100")) << inventory.toStdString();
    ASSERT_TRUE(ReplyRoad::dispatch(kSite, 1, false, inventory)) << inventory.toStdString();
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_NEAR(scalar("SELECT MAX([Volume]) FROM [Inventory Data]").toDouble(), 9500, 0.01);

    // The alarm history archive.
    const QByteArray alarms = zt("i11100");
    EXPECT_TRUE(alarms.startsWith("\x01i11100")) << alarms.toStdString();
    ASSERT_TRUE(ReplyRoad::dispatch(kSite, 1, false, alarms)) << alarms.toStdString();
    EXPECT_EQ(count("[Alarm Data]"), 2);
    // Station code 2 on tank 1 is Overfill (category 2, type 5), code 3 on tank 2 High Water (2, 3).
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '02' AND [Alarm Type] = '05' AND [Device ID] = 1"), 1);
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '02' AND [Alarm Type] = '03' AND [Device ID] = 2"), 1);
    // Both alarm records were fetched, so the stored position is now 2.
    EXPECT_EQ(lastRecord(2), 2);

    // Reconciliation: the station's own net values.
    const QByteArray recon = zt("iC0701");
    EXPECT_TRUE(recon.startsWith("\x01iC0701")) << recon.toStdString();
    ASSERT_TRUE(ReplyRoad::dispatch(kSite, 1, false, recon)) << recon.toStdString();
    EXPECT_EQ(count("[DPX Data]"), 2);
    // Tank 1: opening 5000 gross / 4990 net, 1000 / 995 delivered, 800 / 798 sold, closing 5187 net.
    EXPECT_NEAR(scalar("SELECT MAX([Opening Volume]) FROM [DPX Data]").toDouble(), 4990, 0.01);
    EXPECT_NEAR(scalar("SELECT MAX([Deliveries]) FROM [DPX Data]").toDouble(), 995, 0.01);
    EXPECT_NEAR(scalar("SELECT MAX([Physical Inventory]) FROM [DPX Data]").toDouble(), 5187, 0.01);
    // 4990 + 995 - 798 = 5187, equal to the physical inventory above, so this tank has no
    // variance.
    EXPECT_NEAR(scalar("SELECT MAX([Calculated Inventory]) FROM [DPX Data]").toDouble(), 4990 + 995 - 798, 0.01);
    EXPECT_EQ(lastRecord(3), 2);

    // A second retrieval asks from the stored record number on.
    const int collects = int(recorded("type=9 ").size());
    zt("iC0701");
    const QStringList after = recorded("type=9 ");
    ASSERT_GT(after.size(), collects);
    // The signature is padded to four hex digits, 2f becoming 002f, and the last eight digits
    // carry record number 2, the position the first retrieval left behind.
    const QString request = "data=040003" + QString::number(QvStationData::signature(3), 16).rightJustified(4, '0') + "00000002";
    EXPECT_TRUE(after.last().contains(request)) << after.last().toStdString();
    EXPECT_EQ(lastRecord(3), 2);
}

TEST_F(QVStationBus, ClockConvertsWithTheStationZoneAndRule)
{
    ASSERT_EQ(connect(), 0);
    // Zone +2, daylight saving from April to October: a July time goes out 3 hours earlier.
    const struct {
        const char *local;
        QDateTime station;
    } cases[] = {{"2027-07-03T08:09:10", QDateTime(QDate(2027, 7, 3), QTime(5, 9, 10))},
                 {"2027-01-03T08:09:10", QDateTime(QDate(2027, 1, 3), QTime(6, 9, 10))}};
    for (const auto &c : cases) {
        QDBusPendingReply<int> set = server.proxy()->SetTime(c.local);
        ASSERT_TRUE(finish(set));
        ASSERT_FALSE(set.isError()) << set.error().message().toStdString();
        EXPECT_EQ(set.value(), 0);
        const QStringList sets = recorded("type=3 ");
        ASSERT_FALSE(sets.isEmpty());
        // Checks the bytes the station received, so an error that SetTime and GetTime both make
        // cannot cancel out unseen.
        EXPECT_TRUE(sets.last().contains("data=03e8" + clockHex(c.station))) << sets.last().toStdString() << " " << c.local;
        QDBusPendingReply<int, QString> time = server.proxy()->GetTime();
        ASSERT_TRUE(finish(time));
        ASSERT_FALSE(time.isError()) << time.error().message().toStdString();
        const QDateTime read = QDateTime::fromString(time.argumentAt<1>(), Qt::ISODate);
        // Reading back has to undo the conversion and give the local time again; the 30 seconds
        // allow for the time that passes between the two calls.
        EXPECT_LE(qAbs(read.secsTo(QDateTime::fromString(c.local, Qt::ISODate))), 30) << time.argumentAt<1>().toStdString();
    }
}

TEST_F(QVStationBus, SigtermMidSessionClosesTheLinkAndEndsWithExitCodeZero) { stopMidSession(SIGTERM); }

TEST_F(QVStationBus, SigintMidSessionClosesTheLinkAndEndsWithExitCodeZero) { stopMidSession(SIGINT); }
