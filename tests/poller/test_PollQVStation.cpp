// A fresh installation polling a QV station: the base folder prepared by the real ombrix_setupdb
// (its shipped definition rows only), the sample station of qvsim, the real ombrix_p through the
// real communication server. The poll's data kinds end up in the site's tables.
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "PollerRun.h"
#include "StringTable.h"
#include "comm.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include <QDBusConnection>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

namespace {
constexpr int kSite = 71;
// The stored alarms as category/type/tank, by tank.
const QString kAlarms = "SELECT group_concat(c, ' ') FROM (SELECT a.[Alarm Category] || '/' || a.[Alarm Type] || '/' || t.[Tank Number] AS c"
                        " FROM [Alarm Data] a JOIN [Tank Setup Information] t ON t.[Tank ID] = a.[Device ID] ORDER BY t.[Tank Number])";

class PollQVStation : public OmbrixTest {
public:
    PollQVStation() { openDatabase = false; }

protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        QProcess setup;
        setup.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        setup.start(SimulatorProcess::programPath(QStringLiteral("ombrix_setupdb")), {});
        ASSERT_TRUE(setup.waitForFinished(30000));
        ASSERT_EQ(setup.exitCode(), 0);
        QString error;
        ASSERT_TRUE(OmbrixADODB::OpenConnection(QString(), &error)) << error.toStdString();
        SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "WaitBeforeSending_Seconds", "0");
        ASSERT_TRUE(station.start({"--port", "0", "--sample-station"})) << station.errorText().toStdString();
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort],"
                         " [COM Port], [Data Speed], [Data Bits], [Security Enabled], [Security Code])"
                         " VALUES (?, 'Sample QV', '6', '3', '127.0.0.1', ?, '0', 9600, '8', -1, '1234')",
                         {kSite, station.tcpPort()}));
        for (int t = 1; t <= 4; ++t)
            ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, ?, 2)",
                             {kSite, t}));
    }
    // A due row (a minute ago) of a data kind, stored into the database.
    void addRow(const QString &dataType)
    {
        const QDateTime due = QDateTime::currentDateTime().addSecs(-60);
        ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
                         " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
                         " VALUES (?, ?, ?, '0', 3, 0, 0, 0, ?, 1, 0)",
                         {kSite, due, dataType, due.addSecs(-3600)}));
    }
    bool runPoller()
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(SimulatorProcess::programPath(QStringLiteral("ombrix_p")), {QString::number(kSite)});
        if (!p.waitForStarted(10000)) return false;
        if (p.waitForFinished(180000)) return true;
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    QString values(const QString &sql) { return scalar(sql).toString(); }

    SimulatorProcess station{QStringLiteral("qvsim")};
};
}

// Inventory, alarm history and tank leak tests of the sample station, each decoded and stored
// with the station's own values; no poll failure, every row moved on.
TEST_F(PollQVStation, FreshInstallationStoresTheStationsData)
{
    addRow("5");
    addRow("1");
    addRow("3");
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '99'"), 0)
        << values("SELECT group_concat([Alarm Type]) FROM [Alarm Data] WHERE [Alarm Category] = '99'").toStdString();
    EXPECT_EQ(values("SELECT group_concat(v, ' ') FROM (SELECT t.[Tank Number] || ':' || CAST(i.[Volume] AS INTEGER) AS v"
                     " FROM [Inventory Data] i JOIN [Tank Setup Information] t ON t.[Tank ID] = i.[Tank ID] ORDER BY t.[Tank Number])"),
              "1:5000 2:6000 3:9000 4:3000");
    EXPECT_EQ(values(kAlarms),
              "02/05/1 02/03/3");
    EXPECT_EQ(values("SELECT group_concat(t.[Tank Number] || ':' || CAST(l.[Volume] AS INTEGER), ' ') FROM"
                     " [Tank Leak Test Compliance Data] l JOIN [Tank Setup Information] t ON t.[Tank ID] = l.[Tank ID]"),
              "1:5000");
    EXPECT_EQ(count("[Polling Queue]", "[Attempts] <> 0 OR [Poll in Process] <> 0 OR [Date & time] < ?",
                    {QDateTime::currentDateTime()}),
              0);
}

// The communication server's connect statuses reach the caption of the poller's run: the
// station reached shows "...connected"; a station port nothing listens on shows the connect's
// failed result with its reason, and the run ends.
TEST_F(PollQVStation, ConnectStatusesShownInTheCaption)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 nobody = closed.serverPort();
    closed.close();
    const struct {
        const char *name;
        int port;
        QString shown;
    } cases[] = {
        {"station reached", station.tcpPort(), "[Sample QV][" + StringTable::text(3676) + "]"},
        {"nothing listening", nobody, "[Sample QV][objIO.Connect() RC: 10061 " + comm::GetConnectErrorText(10061) + "]"},
    };
    addRow("5");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec("UPDATE [Site Setup] SET [TCPPort] = ? WHERE [Site ID] = ?", {c.port, kSite}));
        ASSERT_TRUE(exec("UPDATE [Polling Queue] SET [Date & time] = ?, [Attempts] = 0 WHERE [Site ID] = ?",
                         {QDateTime::currentDateTime().addSecs(-60), kSite}));
        QStringList captions;
        PollerRun run(kSite);
        run.setStartDelay(0);
        QObject::connect(&run, &PollerRun::captionChanged, [&](const QString &caption) { captions << caption; });
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.isFinished(); }, 120000)) << captions.join('\n').toStdString();
        EXPECT_TRUE(captions.contains(c.shown)) << captions.join('\n').toStdString();
    }
}
