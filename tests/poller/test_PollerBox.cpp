// The poller on a site-box site: the real ombrix_p turns the web application's connector on (the
// stand-in vornsim), collects the box's own data kinds through its servlets and the console items
// over TCP from the console simulator on the box's console port, and turns the connector off.
#include "PollerRun.h"
#include "PollerRunFixture.h"
#include "ReplyBuilder.h"
#include "SettingsStore.h"
#include "StatusListener.h"
#include "StringTable.h"
#include "VornSimProcess.h"
#include "modKelmo.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QTest>
#include <list>

namespace rb = ReplyBuilder;

class PollerBox : public PollerRunTest {
protected:
    void startVorn(const QStringList &behaviour = {})
    {
        vorn = std::make_unique<VornSimProcess>();
        QString error;
        ASSERT_TRUE(vorn->start(fixtures.path(), behaviour, &error)) << error.toStdString();
    }
    QStringList servlets() const { return vorn ? vorn->servlets() : QStringList(); }
    QString errorLog() const
    {
        QFile f(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath("log/Alpha_log.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    void TearDown() override
    {
        vorn.reset();
        PollerRunTest::TearDown();
    }
    std::unique_ptr<VornSimProcess> vorn;
};

TEST_F(PollerBox, BoxDataKindsAndConsoleItemsAreCollectedThroughTheBox)
{
    QByteArray data;
    for (int t = 1; t <= 2; ++t)
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.0f * t) + rb::single(990) + rb::single(40);
    reply("i20100", rb::computer("i20100", data));
    for (const char *c : {"i11300", "i90200", "i50201", "i50202", "i50203", "i50204", "i20400"}) reply(c, rb::computer(c));
    startConsole({"--port", "0", "--security", "432198"});
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "KelmoJQXPort", QString::number(console->tcpPort())));
    startVorn({"[KL_tr_trigger]", "split=true"});
    addBoxSite();
    QList<qint64> rows;
    for (const char *kind : {"14", "15", "16", "5"}) rows << addRow(kind, "0", 3);

    ASSERT_TRUE(runPoller());
    // Items in the queue's order (16, 15, 14 after the console's 5); the event log is fetched once.
    EXPECT_EQ(servlets(), (QStringList{"connectorOn", "KL_tr_trigger", "ParseTransactionData", "KL_ev_trigger",
                                       "ParseRegulatoryData", "ParseAlarmData", "connectorOff"}))
        << errorLog().toStdString();
    EXPECT_TRUE(recorded().contains("i20100")) << recorded().join(' ').toStdString();
    EXPECT_EQ(count("[Inventory Data]"), 2);
    for (qint64 id : rows) EXPECT_GT(dueTime(id), started) << id;
    EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();
    EXPECT_EQ(inProcessRows(), 0);
    QDirIterator logs(qEnvironmentVariable("OMBRIX_HOME"), QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        QFile f(logs.next());
        if (f.fileName().contains(".db") || !f.open(QIODevice::ReadOnly)) continue;
        EXPECT_FALSE(f.readAll().contains("432198")) << f.fileName().toStdString();
    }
}

// The web application refuses the connector, or reports the box off line after it was on line.
TEST_F(PollerBox, ABoxThatCannotBeReachedEndsTheRun)
{
    const struct {
        const char *name;
        QStringList behaviour;
        QStringList logged; // texts of the error log (the refused reply is the long message)
    } cases[] = {
        {"connector refused", {"[connectorOn]", "reply=no box here"}, {"*Error Connecting to Vexlink box.", "no box here"}},
        {"box dropped", {"[KL_ev_trigger]", "status=JQXOFFLINE {store}"}, {"*Error: Connection broken.", "Connection Broken"}},
    };
    addBoxSite();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(fixtures.filePath("calls.txt"));
        QFile::remove(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath("log/Alpha_log.txt"));
        exec("DELETE FROM [Polling Queue]");
        addRow("14", "0", 3);
        startVorn(c.behaviour);
        ASSERT_TRUE(runPoller());
        for (const QString &text : c.logged) EXPECT_TRUE(errorLog().contains(text)) << text.toStdString() << errorLog().toStdString();
        EXPECT_EQ(inProcessRows(), 0);
        EXPECT_TRUE(servlets().endsWith("connectorOff")) << servlets().join(QLatin1Char(' ')).toStdString();
        vorn.reset();
    }
}

// Every port of the listener's range is taken: the run ends before any servlet is called.
TEST_F(PollerBox, StatusPortBusyEndsTheRun)
{
    addBoxSite();
    addRow("14", "0", 3);
    std::list<QTcpServer> taken;
    int first = 0;
    for (int p = 23000; p < 24000 && taken.size() < 3; ++p) {
        if (!taken.emplace_back().listen(QHostAddress::LocalHost, quint16(p))) {
            taken.clear();
            continue;
        }
        if (taken.size() == 1) first = p;
    }
    ASSERT_EQ(taken.size(), 3u);
    StatusListener::setPortRange(first, first + 2);
    PollerRun run(kSite);
    run.setStartDelay(0);
    ASSERT_TRUE(run.start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return run.isFinished(); }, 20000));
    StatusListener::setPortRange(StatusListener::kFirstPort, StatusListener::kLastPort);
    EXPECT_TRUE(errorLog().contains(StringTable::text(6110))) << errorLog().toStdString();
    EXPECT_EQ(StringTable::text(6110), "Error: Status Port Busy");
    EXPECT_EQ(inProcessRows(), 0);
    modKelmo::resetState();
}

// A box without a console behind it (type "Z"): no console connection is tried and nothing is
// asked of a console, so the site's set-up is not reset as for a console that tells it again; a
// console item finds no console link (code 11) and the run ends with the connector turned off.
TEST_F(PollerBox, ConsoleItemOfABoxWithoutConsoleFindsNoLink)
{
    QTcpServer consolePort;
    ASSERT_TRUE(consolePort.listen(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "KelmoJQXPort", QString::number(consolePort.serverPort())));
    startVorn();
    addBoxSite("Z");
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Software Version] = '20', [Liquid] = -1, [Collect Sensor Test] = -1 WHERE [Site ID] = ?",
                     {kSite}));
    const qint64 row = addRow("5", "0", 0);
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(commAlarms(), QStringList{"11"});
    EXPECT_EQ(servlets(), (QStringList{"connectorOn", "connectorOff"}));
    EXPECT_GT(dueTime(row), started);
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_FALSE(consolePort.hasPendingConnections() || consolePort.waitForNewConnection(100));
    EXPECT_EQ(scalar("SELECT [Software Version] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toString(), "20");
    EXPECT_EQ(scalar("SELECT [Liquid] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toInt(), -1);
    EXPECT_EQ(scalar("SELECT [Collect Sensor Test] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toInt(), -1);
}
