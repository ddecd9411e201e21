// The real ombrix_p on a station-equipment site, through the real communication server program
// with the tests' stand-in station module (replies built from test definition rows).
#include "DataStore.h"
#include "PollerRunFixture.h"
#include "StationRows.h"
#include <QDBusConnection>
#include <QDirIterator>
#include <QTcpServer>
#include <QTest>

namespace {
const QString kCode = QStringLiteral("161803");

class PollStation : public PollerRunTest {
protected:
    void SetUp() override
    {
        PollerRunTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        QString error;
        ASSERT_TRUE(StationRows::add(&error)) << error.toStdString();
        ASSERT_TRUE(station.listen(QHostAddress::LocalHost));
        StationRows::useProbeHere();
    }
    void TearDown() override
    {
        qunsetenv("OMBRIX_PROBE_REPLIES");
        qunsetenv("OMBRIX_COMMSERVER_PROGRAM");
        PollerRunTest::TearDown();
    }
    // A QV station site (the stand-in module takes the QV module's place) with its security code, by connection type ("3" TCP to the station).
    void addStationSite(const QString &connectionType)
    {
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort],"
                         " [COM Port], [Data Speed], [Data Bits], [Security Enabled], [Security Code])"
                         " VALUES (?, 'Depot', '6', ?, '127.0.0.1', ?, '0', 9600, '8', -1, ?)",
                         {kSite, connectionType, station.serverPort(), kCode}));
    }
    // In a log or trace of the poller or the server (the site's own row keeps its code).
    bool codeInAnyLog()
    {
        for (const QString &folder : {QStringLiteral("log"), QStringLiteral("Log")}) {
            QDirIterator files(env().path(folder), QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile f(files.next());
                if (f.open(QIODevice::ReadOnly) && f.readAll().contains(kCode.toLatin1())) return true;
            }
        }
        return false;
    }

    QTcpServer station;
};
}

// The due inventory row is collected through the server: decoded and stored, moved on; the
// server's data-store questions are answered in TrellonDataStore; nothing stays in process.
TEST_F(PollStation, StationSiteIsPolledThroughTheServer)
{
    addStationSite("3");
    const qint64 inv = addRow("5", "0", 3);
    ASSERT_TRUE(runPoller());
    // the server reached the station (its call waits in the listen queue)
    EXPECT_TRUE(QTest::qWaitFor([&] { return station.hasPendingConnections(); }, 5000));
    EXPECT_EQ(count("[Inventory Data]"), 1);
    EXPECT_GT(dueTime(inv), QDateTime::currentDateTime());
    EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {inv}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT [Software Version] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toString(), "0");
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();
    EXPECT_EQ(count("[OpenPorts]", "[Open] <> 0"), 0);

    DataStore store;
    ASSERT_EQ(store.OpenDataStore("TrellonDataStore"), 0);
    QString version;
    EXPECT_EQ(store.ReadDataStoreConfig(kSite, "Stations", "0", "Version", version), 0);
    EXPECT_EQ(version, "9000");
    int fields = 0;
    EXPECT_EQ(store.ReadDataStoreFieldDefCount(kSite, 1, fields), 0);
    EXPECT_EQ(fields, 1);
    EXPECT_FALSE(codeInAnyLog());
}

// A serial station the server cannot reach: the run ends by itself, its attempt counted, and the
// port it reserved is free again.
TEST_F(PollStation, FailedServerConnectEndsTheRunAndFreesItsPort)
{
    addStationSite("1");
    const qint64 inv = addRow("5", "0", 3);
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {inv}).toInt(), 1);
    EXPECT_EQ(count("[Inventory Data]"), 0);
}
