// A fresh installation polls an NRV station: the base folder prepared by the real ombrix_setupdb
// (definition database with its shipped rows only), nrvsim's sample station as installed, and the
// real ombrix_p polling the site through the real TrellonServerEx.
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
constexpr int kSite = 21;

class NRVPollRoadTest : public OmbrixTest {
public:
    NRVPollRoadTest() { openDatabase = false; }

protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        QProcess setup;
        setup.setEnvironment(env().processEnvironment());
        setup.start(SimulatorProcess::programPath(QStringLiteral("ombrix_setupdb")), {});
        ASSERT_TRUE(setup.waitForFinished(30000));
        ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
        QString error;
        ASSERT_TRUE(OmbrixADODB::OpenConnection(QString(), &error)) << error.toStdString();
        // The pause before the first request has its own test.
        SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "WaitBeforeSending_Seconds", "0");
        if (!shippedConsoleLayout("201"))
            GTEST_SKIP() << "the definition database ships no console reply layout of i201 yet";
    }

    // Whether the installation's definition database has reply rows of a console command.
    bool shippedConsoleLayout(const QString &command)
    {
        bool found = false;
        QString error;
        EXPECT_TRUE(OmbrixADODB::OpenDataSource("Trellon", "road.Trellon", "Trellon", &error)) << error.toStdString();
        {
            QSqlQuery q(QSqlDatabase::database("road.Trellon"));
            q.prepare("SELECT count(*) FROM [ZtFieldDef] WHERE [Command] = ?");
            q.addBindValue(command);
            found = q.exec() && q.next() && q.value(0).toInt() > 0;
        }
        QSqlDatabase::database("road.Trellon").close();
        QSqlDatabase::removeDatabase("road.Trellon");
        return found;
    }

    // An NRV 5000 site (type "7") on TCP with its security code, three tanks and an inventory due.
    qint64 addSite(quint16 port)
    {
        exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort], [COM Port],"
             " [Data Speed], [Data Bits], [Security Enabled], [Security Code])"
             " VALUES (?, 'North depot', '7', '3', '127.0.0.1', ?, '0', 9600, '8', -1, '2718')",
             {kSite, port});
        for (int t = 1; t <= 3; ++t)
            exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, ?, 2)", {kSite, t});
        const QDateTime due = QDateTime::currentDateTime().addSecs(-60);
        exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
             " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
             " VALUES (?, ?, '5', '0', 3, 0, 0, 0, ?, 1, 0)",
             {kSite, due, due.addSecs(-3600)});
        return scalar("SELECT max([ID]) FROM [Polling Queue]").toLongLong();
    }

    bool runPoller()
    {
        QProcess p;
        p.setEnvironment(env().processEnvironment());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(SimulatorProcess::programPath(QStringLiteral("ombrix_p")), {QString::number(kSite)});
        if (!p.waitForStarted(10000))
            return false;
        if (p.waitForFinished(120000))
            return true;
        p.kill();
        p.waitForFinished(5000);
        return false;
    }

    QStringList record()
    {
        QFile f(env().path("station.rec"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }
};
}

TEST_F(NRVPollRoadTest, InventoryOfTheSampleStationIsStored)
{
    SimulatorProcess station(QStringLiteral("nrvsim"));
    ASSERT_TRUE(station.start({"--port", "0", "--security", "2718", "--record", env().path("station.rec")}))
        << station.errorText().toStdString();
    const qint64 row = addSite(station.tcpPort());
    ASSERT_TRUE(runPoller());

    const QStringList sent = record();
    for (const char *command : {"0100", "0200", "4500", "4010", "4020", "4030"})
        EXPECT_TRUE(sent.contains(command)) << command << ": " << sent.join(' ').toStdString();
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '99'"), 0);
    ASSERT_EQ(count("[Inventory Data]"), 3);
    const QString volumes = scalar("SELECT group_concat([Tank Number] || ':' || [Volume] || '/' || [TC Volume], ' ') FROM"
                                   " (SELECT t.[Tank Number], i.[Volume], i.[TC Volume] FROM [Inventory Data] i"
                                   " JOIN [Tank Setup Information] t ON t.[Tank ID] = i.[Tank ID]"
                                   " WHERE t.[Site ID] = ? ORDER BY t.[Tank Number])",
                                   {kSite})
                                .toString();
    EXPECT_EQ(volumes, "1:12450.0/12390.0 2:6120.0/6095.0 3:21780.0/21702.0");
    // The first request of the run, the active alarms: tank 3's high water.
    EXPECT_EQ(scalar("SELECT group_concat(a.[Alarm Category] || '/' || a.[Alarm Type] || '/' || t.[Tank Number], ' ')"
                     " FROM [Alarm Data] a JOIN [Tank Setup Information] t ON t.[Tank ID] = a.[Device ID]")
                  .toString(),
              "02/03/3");
    EXPECT_GT(scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {row}).toDateTime(), QDateTime::currentDateTime());
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] <> 0 OR [Current Item Polling] <> 0"), 0);
}
