// The shipped NRV and Halvix rows of the definition database, with no rows of the test's own: the
// real server connects to nrvsim's sample station (model and software version accepted, tank
// count, labels, diameters and print headers read) and fetches and cuts its archives.
#include "BusReply.h"
#include "ConsoleFixtures.h"
#include "NrvBusClient.h"
#include "OmbrixFixture.h"
#include "SimulatorProcess.h"
#include "TrellonServerExTypes.h"
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
const QString kServer = QStringLiteral(OMBRIX_BINARY_DIR "/bin/TrellonServerEx");
const QString kSampleStation = QStringLiteral(OMBRIX_BINARY_DIR "/bin/sample-station");
constexpr int kSite = 12;

class NRVShippedRowsTest : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label]) VALUES (?, 'North depot')", {kSite}));
    }

    // The sample station's results, with the software version this model answers.
    QString stationFolder(const QByteArray &version)
    {
        const QString folder = env().path("station");
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QString &name : QDir(kSampleStation).entryList({"*.reply"}, QDir::Files))
            EXPECT_TRUE(QFile::copy(kSampleStation + "/" + name, folder + "/" + name)) << name.toStdString();
        EXPECT_TRUE(ConsoleFixtures::writeReply(folder, "0200", version));
        return folder;
    }

    // The status log of this session's module (each session has its own site name).
    QByteArray statusLog()
    {
        const QStringList logs = QDir(env().path("Log")).entryList({"*" + siteName + " *ComStatus.log"});
        QFile f(env().path("Log/" + logs.value(0)));
        return !logs.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList record()
    {
        QFile f(env().path("station.rec"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }

    QString config(const QString &object, const QString &index, const QString &property)
    {
        QString v;
        client->store.ReadDataStoreConfig(kSite, object, index, property, v);
        return v;
    }

    // A new session: its own station, server and site name.
    int connect(int equipmentType, const QStringList &stationArguments)
    {
        client.reset();
        server = std::make_unique<TrellonServerExClient>();
        station = std::make_unique<SimulatorProcess>(QStringLiteral("nrvsim"));
        siteName = QStringLiteral("North depot %1").arg(++sessions);
        QFile::remove(env().path("station.rec"));
        EXPECT_TRUE(station->start(QStringList{"--port", "0", "--security", "2718", "--record", env().path("station.rec")}
                                  + stationArguments))
            << station->errorText().toStdString();
        QString error;
        EXPECT_TRUE(server->start(kServer, 10000, &error, env().processEnvironment())) << error.toStdString();
        if (!server->proxy())
            return -1000;
        client = std::make_unique<NrvBusClient>(server->proxy(), kSite);
        EXPECT_EQ(client->store.OpenDataStore("TrellonDataStore"), 0);
        EXPECT_EQ(server->proxy()->Advise().value(), 0);
        server->proxy()->setSiteName(siteName);
        server->proxy()->setSecurityCode("2718");
        server->proxy()->setPacketTimeOut(1);
        server->proxy()->setConnectTimeOut(10);
        server->proxy()->setEquipmentType(equipmentType);
        QDBusPendingReply<int> r = server->proxy()->Connect(oIP, "", "127.0.0.1", QString::number(station->tcpPort()), "", 9600,
                                                           optNone, 8, 1.0, "");
        EXPECT_TRUE(finish(r));
        EXPECT_FALSE(r.isError()) << r.error().message().toStdString();
        return r.isError() ? -1000 : r.value();
    }

    // A console command through the server: the station module fetches and stores its archives
    // before the reply is built; true when the status log shows every expected stored value.
    bool fetched(const QString &command, const QList<QByteArray> &stored)
    {
        const qsizetype before = statusLog().size();
        QDBusPendingReply<int> r = server->proxy()->DirectZtSend(command, int(command.size()));
        if (!finish(r) || r.isError())
            return false;
        return QTest::qWaitFor([&] {
            const QByteArray log = statusLog().mid(before);
            return std::all_of(stored.begin(), stored.end(), [&](const QByteArray &s) { return log.contains(s); });
        }, 60000);
    }

    // Ends the session: disconnected, the server released, the station stopped.
    void end()
    {
        QDBusPendingReply<int> off = server->proxy()->Disconnect();
        EXPECT_TRUE(finish(off));
        EXPECT_FALSE(off.isError()) << off.error().message().toStdString();
        client.reset();
        server->release(10000);
        station->stop();
    }

    int sessions = 0;
    QString siteName;
    std::unique_ptr<SimulatorProcess> station;
    std::unique_ptr<TrellonServerExClient> server;
    std::unique_ptr<NrvBusClient> client;
};
}

TEST_F(NRVShippedRowsTest, EveryModelConnectsWithItsOwnCommands)
{
    const struct {
        int equipmentType;
        const char *version, *revision, *model, *labelCommand;
        bool lineSide;
    } cases[] = {{oetNRV5000, "1.23", "123", "5000", "21", false},
                 {oetNRV9000, "2.50", "250", "9000", "21", true},
                 {oetHALVIX, "3.10", "310", "1001", "22", false},
                 {oetHALVIX1000, "2.10", "210", "9000", "21", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model + std::string(" ") + c.version);
        QDir(env().path("station")).removeRecursively();
        QStringList arguments{"--fixtures", stationFolder(c.version)};
        if (c.lineSide)
            arguments << "--transparent-command" << "9000";
        ASSERT_EQ(connect(c.equipmentType, arguments), 0) << statusLog().toStdString();
        EXPECT_EQ(config("Stations", "0", "Version"), c.model);
        const QByteArray log = statusLog();
        EXPECT_TRUE(log.contains(QByteArray("Station Software version: ") + c.revision)) << log.toStdString();
        EXPECT_TRUE(log.contains("3 tanks detected.")) << log.toStdString();
        EXPECT_FALSE(log.contains("is unknown to Trellon Plus")) << log.toStdString();
        EXPECT_FALSE(log.contains("does not agree with station software version")) << log.toStdString();
        EXPECT_FALSE(log.contains("has no definition in ActionDef")) << log.toStdString();
        if (!c.lineSide)
            EXPECT_FALSE(log.contains("Configuration not fully retrieved.")) << log.toStdString();
        const QStringList sent = record();
        for (const QString &command : {QString("0100"), QString("0200"), QString("1400"), QString(c.labelCommand) + "30",
                                       QString("2330")})
            EXPECT_TRUE(sent.contains(command)) << command.toStdString() << ": " << sent.join(' ').toStdString();
        EXPECT_FALSE(sent.contains(QString(c.labelCommand) == "21" ? "2210" : "2110")) << sent.join(' ').toStdString();
        EXPECT_TRUE(log.contains(QByteArray("Command: ") + (c.labelCommand == std::string("21") ? "Tank product label, Tank #3."
                                                                                             : "Tank product label (Halvix), Tank #3.")))
            << log.toStdString();

        // The clock commands of the rows and the station's own clock.
        QDBusPendingReply<int, QString> time = server->proxy()->GetTime();
        ASSERT_TRUE(finish(time));
        ASSERT_FALSE(time.isError()) << time.error().message().toStdString();
        EXPECT_EQ(time.argumentAt<0>(), 0);
        EXPECT_LE(qAbs(QDateTime::fromString(time.argumentAt<1>(), Qt::ISODate).secsTo(QDateTime::currentDateTime())), 60)
            << time.argumentAt<1>().toStdString();
        end();
    }
}

// Every archive kind the module asks for, cut by the shipped layouts: inventory, deliveries, leak
// tests with their derived values, reconciliation and alarms with their codes translated.
TEST_F(NRVShippedRowsTest, ArchivesAreFetchedAndCut)
{
    for (const auto &[equipmentType, version] : QList<std::pair<int, QByteArray>>{{oetNRV5000, "1.23"}, {oetHALVIX, "3.10"}}) {
        SCOPED_TRACE(equipmentType);
        QDir(env().path("station")).removeRecursively();
        ASSERT_EQ(connect(equipmentType, {"--fixtures", stationFolder(version)}), 0) << statusLog().toStdString();
        // Tank 1's gross volume, tank 3's temperature and its alarm flags.
        EXPECT_TRUE(fetched("i20100", {"Record: 1 Data : 2 12450", "Record: 1 Data : 7 14.6", "Record: 1 Data : 11 0"}))
            << statusLog().toStdString();
        // Tank 2's delivery: start and end gross volume.
        EXPECT_TRUE(fetched("i20200", {"Record: 1 Data : 3 1100", "Record: 1 Data : 4 9100"})) << statusLog().toStdString();
        // The leak test's end volume, after the snapshot of the same request.
        EXPECT_TRUE(fetched("i20700", {"Record: 1 Data : 3 21780", "Record: 1 Data : 4 0"})) << statusLog().toStdString();
        EXPECT_TRUE(fetched("iC0700", {"Record: 1 Data : 15 1.1"})) << statusLog().toStdString();
        // The alarm history: tank 3's high water (a tank alarm, code 503, device 603) and sensor 2's
        // alarm (a sensor alarm, code 505, device 602).
        EXPECT_TRUE(fetched("i11100", {"Record: 1 Data : 2 502", "Record: 1 Data : 3 503", "Record: 1 Data : 4 603",
                                       "Record: 2 Data : 2 505", "Record: 2 Data : 3 505", "Record: 2 Data : 4 602"}))
            << statusLog().toStdString();
        EXPECT_TRUE(fetched("i11300", {"Record: 1 Data : 5 1"})) << statusLog().toStdString();
        const QByteArray log = statusLog();
        EXPECT_FALSE(log.contains("Error occurred while saving archive")) << log.toStdString();
        EXPECT_FALSE(log.contains("Station did not respond")) << log.toStdString();
        const QStringList sent = record();
        for (const char *command : {"4010", "4030", "4110", "4130", "4210", "4330", "4400", "4500"})
            EXPECT_TRUE(sent.contains(command)) << command << ": " << sent.join(' ').toStdString();
        end();
    }
}

// Fault mended: a tank that gives no record (no inventory reply, no delivery) ended the console
// answer there, so the tanks after it were lost; they follow now.
TEST_F(NRVShippedRowsTest, ATankWithoutRecordsKeepsTheTanksAfterIt)
{
    const QString folder = stationFolder("1.23");
    ASSERT_TRUE(ConsoleFixtures::writeReply(folder, "4010", ""));
    ASSERT_EQ(connect(oetNRV5000, {"--fixtures", folder}), 0) << statusLog().toStdString();
    const auto answer = [this](const QString &command) {
        client->zt.clear();
        QDBusPendingReply<int> r = server->proxy()->DirectZtSend(command, int(command.size()));
        EXPECT_TRUE(finish(r));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !client->zt.isEmpty(); }, 60000)) << command.toStdString();
        // The records, after SOH, "i", the command, the item and the reply date.
        return client->zt.value(0).mid(17);
    };
    // Tank 1 has no values: its record is left out, tanks 2 and 3 follow (65 characters each).
    const QByteArray inventory = answer("i20100");
    EXPECT_EQ(inventory.left(2), "02") << inventory.toStdString();
    EXPECT_EQ(inventory.mid(65, 2), "03") << inventory.toStdString();
    EXPECT_EQ(inventory.indexOf("&&"), 2 * 65) << inventory.toStdString();
    // Tank 1 and 3 without deliveries, tank 2 with one: tank, product, count and the deliveries.
    const QByteArray deliveries = answer("i20200");
    EXPECT_TRUE(deliveries.startsWith("01100" "02101")) << deliveries.toStdString();
    EXPECT_TRUE(deliveries.contains("03100&&")) << deliveries.toStdString();
    end();
}
