// The shared request engine over the link through the real communication server program (with
// the tests' stand-in station module), its data-store events answered in "TrellonDataStore".
#include "CollectingHost.h"
#include "DataStore.h"
#include "DecodingContext.h"
#include "NativeLinks.h"
#include "ServerLink.h"
#include "SettingsStore.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "StationRows.h"
#include "StringTable.h"
#include "comm.h"
#include "ombrixdb.h"
#include <QDBusConnection>
#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <csignal>

namespace {
constexpr qint32 kSite = 70;
const QString kCode = QStringLiteral("271828");

class ServerLinkTest : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        QString error;
        ASSERT_TRUE(StationRows::add(&error)) << error.toStdString();
        ASSERT_TRUE(station.listen(QHostAddress::LocalHost));
        QObject::connect(&station, &QTcpServer::newConnection, &station, [this] { lines << station.nextPendingConnection(); });
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, 1, 2)", {kSite}));
        ombrixdb::ResetKeyCaches();
        tick.setInterval(100);
        QObject::connect(&tick, &QTimer::timeout, &tick, [this] { engine->tick(); });
    }
    void TearDown() override
    {
        tick.stop();
        engine.reset();
        OmbrixTest::TearDown();
    }

    // A station-equipment site (a QV station: the stand-in module takes its place) reached over TCP at `port`, security on.
    void addSite(quint16 port)
    {
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort],"
                         " [Security Enabled], [Security Code], [QuickConnect]) VALUES (?, 'Depot/9', '6', '3', '127.0.0.1', ?, -1, ?, 0)",
                         {kSite, port, kCode}));
        CurrentSite() = SiteSEtupADOR::LoadSiteSetup(kSite);
        ASSERT_TRUE(CurrentSite().IsServerSite);
        parser::context().ParseSiteID = kSite;
        ServerLink::Options options;
        options.program = program.isEmpty() ? StationRows::probeProgram() : program;
        options.environment = StationRows::probeEnvironment(env().processEnvironment());
        options.marginSeconds = marginSeconds;
        LinkFactory servers = ServerLink::over(NativeLinks::factory(), options);
        engine = std::make_unique<RequestEngine>(host, EngineRules::siteWindow(), [this, servers](const SiteSetupRecord &site) {
            std::unique_ptr<Link> l = servers(site);
            link = qobject_cast<ServerLink *>(l.get());
            if (link && beforeConnect)
                QObject::connect(link, &Link::statusLine, link, [this] {
                    if (beforeConnect) std::exchange(beforeConnect, nullptr)();
                });
            return l;
        });
        host.engine = engine.get();
        engine->loadSite();
    }

    // Ticks the engine until `done` or its timer stops.
    bool runUntil(const std::function<bool()> &done, int ms = 60000)
    {
        tick.start();
        const bool ok = QTest::qWaitFor([&] { return done() || host.timerStops > 0; }, ms) && done();
        tick.stop();
        return ok;
    }
    // The server's own logs, for a failure message.
    std::string serverLogs()
    {
        std::string out;
        QDirIterator files(env().path("Log"), QDir::Files);
        while (files.hasNext()) {
            QFile f(files.next());
            if (f.open(QIODevice::ReadOnly)) out += "\n" + f.fileName().toStdString() + ":\n" + f.readAll().right(3000).toStdString();
        }
        return out;
    }
    bool hasLine(const QString &line) const { return host.lines.contains(line); }

    QTcpServer station;
    QList<QTcpSocket *> lines;
    CollectingHost host;
    std::unique_ptr<RequestEngine> engine;
    ServerLink *link = nullptr;
    std::function<void()> beforeConnect;
    int marginSeconds = 30; // beyond the connect time-out, for the server's outcome
    QString program;        // the server program (empty: the probe server)
    QTimer tick;
};
}

// The set-up collection runs through the server, then the polling pass: its reply is decoded and
// stored; the server's data-store questions are answered in TrellonDataStore; the security code
// never lands in a log in clear; a server that goes away ends the link with "*" + string 6117.
TEST_F(ServerLinkTest, SetUpCollectionThroughTheServerThenTheServerGoesAway)
{
    addSite(station.serverPort());
    const QDateTime due = QDateTime::currentDateTime().addSecs(-60);
    ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
                     " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
                     " VALUES (?, ?, '5', '0', 3, 0, 0, 0, ?, 1, 0)",
                     {kSite, due, due.addSecs(-3600)}));
    const qint64 row = scalar("SELECT max([ID]) FROM [Polling Queue]").toLongLong();
    ASSERT_TRUE(runUntil([&] { return engine->state().bSetupCollectionDone; })) << host.lines.join('\n').toStdString() << serverLogs();
    EXPECT_TRUE(hasLine("127.0.0.1 " + StringTable::text(3673))) << host.lines.join('\n').toStdString();
    EXPECT_TRUE(hasLine(StringTable::text(3676)));
    EXPECT_EQ(engine->state().LinkState, LinkUp);
    EXPECT_EQ(link->serverLinkState(), ServerLink::Connected);
    EXPECT_EQ(lines.size(), 1);
    // The site's due inventory row, collected by the polling pass once the set-up is in.
    ASSERT_TRUE(runUntil([&] { return count("[Inventory Data]") == 1 && !engine->state().bPollingItemInProcess; }))
        << host.lines.join('\n').toStdString() << serverLogs();
    EXPECT_GT(scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {row}).toDateTime(), QDateTime::currentDateTime());
    // Collect Data was not pressed: the site is not marked collected.
    EXPECT_EQ(scalar("SELECT [Site Set Up Collected] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toInt(), 0);
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "ConnectedSite"), QString::number(kSite));

    DataStore store;
    ASSERT_EQ(store.OpenDataStore("TrellonDataStore"), 0);
    QString version;
    EXPECT_EQ(store.ReadDataStoreConfig(kSite, "Stations", "0", "Version", version), 0);
    EXPECT_EQ(version, "9000");
    QString table;
    int size = 0, type = 0, signature = 0, last = 0;
    float into = 0, interval = 0;
    EXPECT_EQ(store.ReadDataStoreTableDef(kSite, 1, table, size, type, into, interval, signature, last), 0);
    EXPECT_EQ(table, "Deliveries");
    EXPECT_EQ(last, 42);

    const qint64 pid = link->serverProcessId();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(runUntil([&] { return hasLine("*" + StringTable::text(6117)); }, 20000)) << host.lines.join('\n').toStdString();
    EXPECT_EQ(host.status, StringTable::text(6117));
    EXPECT_GT(host.timerStops, 0);

    // Logs and traces of both programs (the site's own row keeps its code).
    for (const QString &folder : {QStringLiteral("log"), QStringLiteral("Log")}) {
        QDirIterator files(env().path(folder), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile f(files.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            EXPECT_FALSE(f.readAll().contains(kCode.toLatin1())) << f.fileName().toStdString();
        }
    }
}

// A connect that fails shows its reason once and stops the timer: a station that cannot be
// reached, a server that never tells the outcome (the wait has a limit), no server at all.
TEST_F(ServerLinkTest, FailedConnectsEndTheLink)
{
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "System", "ConnectTimeoutIP", "1"));
    const struct {
        const char *name;
        bool freeze;
        quint16 port;
        QString reason, program;
    } cases[] = {{"unreachable", false, 1, comm::GetConnectErrorText(109)},
                 {"silent server", true, 0, StringTable::text(3696)},
                 {"no server program", false, 0, StringTable::text(3699) + " Creation: ", env().path("missing")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM [Site Setup]");
        host.lines.clear();
        host.timerStops = 0;
        qint64 frozen = 0;
        beforeConnect = c.freeze ? std::function<void()>([&] { ::kill(pid_t(frozen = link->serverProcessId()), SIGSTOP); })
                                 : std::function<void()>();
        marginSeconds = c.freeze ? 2 : 30;
        program = c.program;
        addSite(c.port ? c.port : station.serverPort());
        tick.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.timerStops > 0; }, 30000)) << host.lines.join('\n').toStdString();
        tick.stop();
        if (frozen) ::kill(pid_t(frozen), SIGCONT);
        EXPECT_NE(engine->state().LinkState, LinkUp);
        // The connect line (none without a server), then the reason.
        const int at = c.program.isEmpty() ? 1 : 0;
        ASSERT_GT(host.lines.size(), at) << host.lines.join('\n').toStdString();
        EXPECT_TRUE(host.lines.at(at).startsWith(c.reason)) << host.lines.join('\n').toStdString();
        engine.reset();
    }
}
