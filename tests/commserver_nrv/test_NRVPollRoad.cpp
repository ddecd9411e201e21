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

    // An NRV 5000 site (type "7") on TCP with its security code and three tanks.
    void addSite(quint16 port)
    {
        exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort], [COM Port],"
             " [Data Speed], [Data Bits], [Security Enabled], [Security Code])"
             " VALUES (?, 'North depot', '7', '3', '127.0.0.1', ?, '0', 9600, '8', -1, '2718')",
             {kSite, port});
        for (int t = 1; t <= 3; ++t)
            exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, ?, 2)", {kSite, t});
    }
    // A due row (a minute ago) of a data kind, stored into the database; its id.
    qint64 addRow(const QString &dataType)
    {
        const QDateTime due = QDateTime::currentDateTime().addSecs(-60);
        exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
             " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
             " VALUES (?, ?, ?, '0', 3, 0, 0, 0, ?, 1, 0)",
             {kSite, due, dataType, due.addSecs(-3600)});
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

// Inventory, alarm history, tank leak tests and deliveries of the sample station, each decoded and
// stored with the station's own values; no poll failure, every row moved on.
TEST_F(NRVPollRoadTest, SampleStationsDataIsStored)
{
    SimulatorProcess station(QStringLiteral("nrvsim"));
    ASSERT_TRUE(station.start({"--port", "0", "--security", "2718", "--record", env().path("station.rec")}))
        << station.errorText().toStdString();
    addSite(station.tcpPort());
    for (const char *kind : {"5", "1", "3", "4"})
        addRow(kind);
    ASSERT_TRUE(runPoller());

    const QStringList sent = record();
    for (const char *command : {"0100", "0200", "4500", "4010", "4030", "4400", "4230", "4120"})
        EXPECT_TRUE(sent.contains(command)) << command << ": " << sent.join(' ').toStdString();
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '99'"), 0)
        << scalar("SELECT group_concat([Alarm Type]) FROM [Alarm Data] WHERE [Alarm Category] = '99'").toString().toStdString();
    const auto byTank = [this](const QString &values, const QString &table) {
        return scalar("SELECT group_concat(v, ' ') FROM (SELECT t.[Tank Number] || ':' || " + values + " AS v FROM " + table
                      + " d JOIN [Tank Setup Information] t ON t.[Tank ID] = d.[Tank ID] WHERE t.[Site ID] = ? ORDER BY t.[Tank Number])",
                      {kSite})
            .toString();
    };
    EXPECT_EQ(byTank("d.[Volume] || '/' || d.[TC Volume]", "[Inventory Data]"),
              "1:12450.0/12390.0 2:6120.0/6095.0 3:21780.0/21702.0");
    EXPECT_EQ(byTank("CAST(d.[Starting Volume] AS INTEGER) || '-' || CAST(d.[Ending Volume] AS INTEGER)", "[Delivery Data]"),
              "2:1100-9100");
    // Two hours each; tank 1 holds 12450 of 12450 + 7550.
    EXPECT_EQ(byTank("CAST(d.[Volume] AS INTEGER) || '/' || d.[Duration] || '/' || round(d.[% Full Volume], 2)",
                     "[Tank Leak Test Compliance Data]"),
              "1:12450/2.0/62.25 2:6120/2.0/40.8 3:21780/2.0/72.6");
    // Tank 3's high water (active, and in the history) and sensor 2's alarm.
    EXPECT_EQ(scalar("SELECT group_concat(a.[Alarm Category] || '/' || a.[Alarm Type] || '/' || t.[Tank Number], ' ')"
                     " FROM [Alarm Data] a JOIN [Tank Setup Information] t ON t.[Tank ID] = a.[Device ID]"
                     " WHERE a.[Alarm Category] = '02'")
                  .toString(),
              "02/03/3");
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '98' AND [Alarm Type] = '03' AND [Device ID] = 2"), 1);
    EXPECT_EQ(count("[Polling Queue]", "[Attempts] <> 0 OR [Poll in Process] <> 0 OR [Current Item Polling] <> 0 OR [Date & time] < ?",
                    {QDateTime::currentDateTime()}),
              0);
}
