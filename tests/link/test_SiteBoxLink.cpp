// The engine's site-box link: through the web application's stand-in the connector is turned on and
// the dispenser data fetched and parsed; the console behind the box is then collected over the
// engine's own TCP link (the console simulator on the box's console port).
#include "Clock.h"
#include "CollectingHost.h"
#include "ConsoleFixtures.h"
#include "ReplyBuilder.h"
#include "ServletFetcher.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "VornSimProcess.h"
#include "SiteSetupRecord.h"
#include "StatusListener.h"
#include "StringTable.h"
#include "NativeLinks.h"
#include "modKelmo.h"
#include <QDir>
#include <QDirIterator>
#include <algorithm>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace rb = ReplyBuilder;

class SiteBoxEngine : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        modKelmo::resetState();
        modKelmo::setDatabaseUpdatePause(50);
        ASSERT_TRUE(dir.isValid());
        SiteSetupRecord &site = CurrentSite();
        site.deriveFromEquipmentType();
        site.DispType = "1";
        site.IsKelmoSite = true;
        site.ConnectionType = "3";
        site.TCPAddress = "10.20.30.40"; // the site's own address: only shown
        site.QuickConnect = true;
        site.CollectDCAlarmHistory = site.CollectDCRegulatory = site.CollectDCFlow = -1;
        ASSERT_GT(listener.ListenForStatus(22000, 22999), 0);
        listener.attachToKelmo();
        modKelmo::vars().Fetcher = &fetcher;
    }
    void TearDown() override
    {
        engine.reset();
        listener.close();
        modKelmo::resetState();
        modKelmo::setDatabaseUpdatePause(5000);
        vorn.reset();
        console.reset();
        Clock::reset();
        EngineTest::TearDown();
    }
    void setVorn(const char *key, const QString &value) { ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", key, value)); }
    void start(const QStringList &behaviour, const QStringList &consoleArgs = {})
    {
        vorn = std::make_unique<VornSimProcess>();
        QString error;
        ASSERT_TRUE(vorn->start(dir.path(), behaviour, &error)) << error.toStdString();
        console = std::make_unique<SimulatorProcess>(QStringLiteral("consolesim"));
        ASSERT_TRUE(console->start(QStringList{"--fixtures", dir.path(), "--port", "0"} + consoleArgs));
        setVorn("KelmoJQXPort", QString::number(console->tcpPort()));
        engine = std::make_unique<RequestEngine>(chost, EngineRules::siteWindow(), NativeLinks::factory());
        chost.engine = engine.get();
        modKelmo::vars().BoxOwnerForm = &engine->boxOwner();
        engine->loadSite();
    }
    QStringList servlets() const { return vorn ? vorn->servlets() : QStringList(); }
    bool tickUntil(const std::function<bool()> &done, int maxTicks = 100)
    {
        for (int i = 0; i < maxTicks && !done(); ++i) {
            engine->tick();
            (void)QTest::qWaitFor(done, 100); // a tick every 100 ms: replies have time under load
        }
        return done();
    }
    bool idle() { return engine->queue().isEmpty() && !engine->state().bRequestInProcess; }

    QTemporaryDir dir;
    CollectingHost chost;
    StatusListener listener;
    ServletFetcher fetcher;
    BoxWatchdog watchdog;
    std::unique_ptr<VornSimProcess> vorn;
    std::unique_ptr<SimulatorProcess> console;
};

TEST_F(SiteBoxEngine, BoxSiteIsCollectedThroughTheWebApplicationAndTheBoxsConsolePort)
{
    Clock::set(QDateTime(QDate(2026, 5, 4), QTime(8, 1)));
    const QDateTime due(QDate(2026, 5, 4), QTime(8, 0));
    exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
         " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
         " VALUES (?, ?, '5', '0', 3, 0, 0, 0, ?, 1, 0)",
         {kSite, due, due.addSecs(-3600)});
    const qint64 row = scalar("SELECT last_insert_rowid()").toLongLong();
    // A due row of the box's alarms: fetched and parsed again by the polling pass.
    exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
         " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
         " VALUES (?, ?, '14', '0', 3, 0, 0, 0, ?, 1, 0)",
         {kSite, due.addSecs(30), due.addSecs(-3500)});
    const qint64 boxRow = scalar("SELECT last_insert_rowid()").toLongLong();
    auto moved = [&](qint64 id) {
        return scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {id}).toDateTime() > Clock::now();
    };
    QByteArray inventory;
    for (int t = 1; t <= 2; ++t)
        inventory += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.0f * t) + rb::single(990) + rb::single(40);
    ASSERT_TRUE(ConsoleFixtures::writeReply(dir.path(), "i20100", rb::computer("i20100", inventory)));
    for (const char *c : {"i11300", "i50201", "i50202", "i50203", "i50204", "i20400"})
        ASSERT_TRUE(ConsoleFixtures::writeReply(dir.path(), c, rb::computer(c)));
    CurrentSite().SecurityEnabled = -1;
    CurrentSite().SecurityCode = "432198";
    setVorn("CallGetConfig", "True");
    // The status words come in pieces: the listener puts each one together.
    start({"[KL_ev_trigger]", "split=true"}, {"--security", "432198"});

    ASSERT_TRUE(tickUntil([&] { return moved(row) && moved(boxRow) && idle(); }, 300)) << chost.lines.join('/').toStdString() << " | " << servlets().join(' ').toStdString() << " | "
             << engine->queue().entries().join(' ').toStdString() << " link " << engine->state().LinkState << " stopped "
             << engine->state().bTimerStopped << " setup " << engine->state().bSetupCollectionDone << " stops " << chost.timerStops;
    EXPECT_EQ(servlets(), (QStringList{"connectorOn", "KL_cfg_trigger", "KL_ev_trigger", "KL_tr_trigger", "ParseAlarmData",
                                       "ParseRegulatoryData", "ParseTransactionData", "KL_ev_trigger", "ParseAlarmData"}));
    EXPECT_EQ(CurrentSite().TCPAddress, "127.0.0.1");
    EXPECT_EQ(CurrentSite().TCPPort, console->tcpPort());
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_TRUE(commAlarms().isEmpty());
    for (int id : {3673, 3676, 6136, 6140, 6157, 6154, 6146, 6148, 6150, 6160})
        EXPECT_TRUE(std::any_of(chost.lines.begin(), chost.lines.end(), [id](const QString &l) { return l.startsWith(StringTable::text(id)); }))
            << id << ": " << chost.lines.join('/').toStdString();
    EXPECT_EQ(chost.timerStops, 0);
    EXPECT_FALSE(engine->state().bBoxFirstReplyWatch) << "the console's first reply ends the watch";

    engine->closeLink();
    EXPECT_TRUE(engine->disconnectSiteBox());
    EXPECT_TRUE(servlets().endsWith("connectorOff")) << servlets().join(QLatin1Char(' ')).toStdString();
    // The console's security code is never written in clear.
    QDirIterator logs(qEnvironmentVariable("OMBRIX_HOME"), QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        QFile f(logs.next());
        if (f.fileName().endsWith(".db") || f.fileName().contains(".db-") || !f.open(QIODevice::ReadOnly)) continue;
        EXPECT_FALSE(f.readAll().contains("432198")) << f.fileName().toStdString();
    }
}

// Where the box sequence ends early: what is listed, which servlets were called, the timer.
TEST_F(SiteBoxEngine, BoxSequenceFailures)
{
    const struct {
        const char *name;
        QStringList behaviour;
        const char *consoleType;
        QStringList servlets;
        int line;         // a string listed
        bool timerStopped;
    } cases[] = {
        {"connector refused", {"[connectorOn]", "reply=refused"}, "3", {"connectorOn"}, 6135, true},
        {"site unknown to the web application", {"[connectorOn]", "status=ERROR {store}"}, "3",
         {"connectorOn", "connectorOff"}, 0, true},
        {"no console behind the box", {"[KL_ev_trigger]", "status=NOALARMLOGDOWNLOADED"}, "Z",
         {"connectorOn", "KL_ev_trigger", "KL_tr_trigger", "ParseTransactionData"}, 6111, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        modKelmo::resetState();
        listener.attachToKelmo();
        modKelmo::vars().Fetcher = &fetcher;
        QFile::remove(dir.filePath("calls.txt"));
        chost.lines.clear();
        chost.timerStops = 0;
        CurrentSite().EquipmentType = c.consoleType;
        CurrentSite().ConnectionType = "3";
        start(c.behaviour);
        engine->tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return chost.timerStops > 0; }, 20000)) << chost.lines.join('/').toStdString();
        EXPECT_EQ(servlets(), c.servlets);
        if (c.line) EXPECT_TRUE(chost.lines.contains(StringTable::text(c.line))) << chost.lines.join('/').toStdString();
        EXPECT_EQ(engine->state().LinkState == LinkUp, false);
        engine.reset();
        vorn.reset();
        console.reset();
    }
    EXPECT_TRUE(QFile(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath("log/Alpha_log.txt")).exists());
}

// The web application gives up on the box during a step: the sequence ends there, the timer runs
// on, and later ticks do not start it again (the web application is not asked over and over).
TEST_F(SiteBoxEngine, ABrokenBoxLinkEndsTheSequenceOnce)
{
    start({"[KL_ev_trigger]", "status=STATUS 16387"});
    for (int i = 0; i < 5; ++i) {
        engine->tick();
        QTest::qWait(30);
    }
    EXPECT_EQ(servlets(), (QStringList{"connectorOn", "KL_ev_trigger"}));
    EXPECT_TRUE(chost.lines.contains("Error Status: 16387 Connection error. Terminating.")) << chost.lines.join('/').toStdString();
    EXPECT_TRUE(modKelmo::vars().bBoxAbort);
    EXPECT_EQ(chost.timerStops, 0);
    EXPECT_NE(engine->state().LinkState, LinkUp);
}

// The console behind the box stays silent (it takes only commands with a code the site does not
// send): each missed first reply is counted and the command sent again; the fourth ends the watch
// with string 6131, the link failed, the timer stopped and "JQX not online" in the status bar. No
// reply time-out alarm: the box's console was never reached.
TEST_F(SiteBoxEngine, ASilentConsoleBehindTheBoxEndsTheFirstReplyWatchAfterTheFourthMiss)
{
    CurrentSite().CollectDCAlarmHistory = CurrentSite().CollectDCRegulatory = CurrentSite().CollectDCFlow = 0;
    const QString record = dir.filePath("record.txt");
    start({}, {"--security", "999999", "--record", record});
    engine->setReplyTimeLimits(2, 2);
    const QString failed = StringTable::text(6131);
    ASSERT_EQ(failed, "Error connecting to ATG after connecting to Vexlink box - Site may be in use or not set up correctly");
    auto recorded = [&] {
        QFile f(record);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    };
    auto listed = [&] { return chost.lines.contains(failed); };

    ASSERT_TRUE(tickUntil([&] { return engine->state().BoxFirstReplyCount == 3; })) << chost.lines.join('/').toStdString();
    EXPECT_FALSE(listed());
    EXPECT_EQ(chost.timerStops, 0);
    EXPECT_TRUE(engine->state().bBoxFirstReplyWatch);
    EXPECT_EQ(engine->state().LinkState, LinkUp);

    ASSERT_TRUE(tickUntil(listed)) << chost.lines.join('/').toStdString();
    EXPECT_EQ(engine->state().BoxFirstReplyCount, 4);
    EXPECT_FALSE(engine->state().bBoxFirstReplyWatch);
    EXPECT_EQ(engine->state().LinkState, LinkFailed);
    EXPECT_EQ(chost.timerStops, 1);
    EXPECT_EQ(chost.status, StringTable::text(6111));
    EXPECT_EQ(chost.lines.count(failed), 1);
    EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();
    // The first command went four times, each unanswered.
    const QStringList sent = recorded();
    ASSERT_EQ(sent.size(), 4) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.count(sent.first()), 4) << sent.join(' ').toStdString();
    EXPECT_TRUE(sent.first().startsWith("!badcode ")) << sent.first().toStdString();
    EXPECT_EQ(servlets(), QStringList{"connectorOn"});
}

// No listener port could be taken: the engine asks the web application nothing and stops.
TEST_F(SiteBoxEngine, WithoutAStatusPortNothingIsAsked)
{
    start({});
    modKelmo::vars().bStatusPortBusy = true;
    engine->tick();
    EXPECT_EQ(chost.timerStops, 1);
    EXPECT_TRUE(servlets().isEmpty());
    EXPECT_EQ(engine->state().LinkState, LinkNone);
}

// The console socket behind the box is refused at its first connect: the socket's own error is
// listed once and logged under "wskTCPComm_Error" (with its status-log line), and the connect
// ends there with the timer stopped; no link.
TEST_F(SiteBoxEngine, ARefusedConsoleSocketIsReportedOnceAndStopsTheTimer)
{
    CurrentSite().CollectDCAlarmHistory = CurrentSite().CollectDCRegulatory = CurrentSite().CollectDCFlow = 0;
    start({});
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 dead = probe.serverPort();
    probe.close();
    setVorn("KelmoJQXPort", QString::number(dead));
    engine->tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chost.timerStops > 0; }, 20000)) << chost.lines.join('/').toStdString();
    const QString refused = StringTable::text(6008) + "[" + QString::number(dead) + "]";
    EXPECT_EQ(chost.lines.count(refused), 1) << chost.lines.join('/').toStdString();
    EXPECT_FALSE(chost.lines.contains("*" + refused));
    EXPECT_EQ(chost.timerStops, 1);
    EXPECT_NE(engine->state().LinkState, LinkUp);
    QFile log(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath("log/Alpha_log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains("wskTCPComm_Error")) << logged.toStdString();
    EXPECT_EQ(logged.count(refused.toUtf8()), 1) << logged.toStdString();
    QFile status(engine->statusLog().fileName());
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(status.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("ConnectToSiteKelmo: wskTCPComm Connecting to [127.0.0.1] via port [%1]").arg(dead)))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains("wskTCPComm_Error: " + refused + "  #10061")) << lines.toStdString();
}
