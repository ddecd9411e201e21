// The road of a scheduled poll: the real site manager, with the shipped web-application stand-in,
// starts the real poller for a site with a due row; the poller collects from the console simulator
// over TCP and stores the replies.
#include "PollerRunFixture.h"
#include "ReplyBuilder.h"
#include "SettingsStore.h"
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <csignal>

namespace rb = ReplyBuilder;

namespace {
quint16 freePort()
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}
}

TEST_F(PollerRunTest, SiteManagerStartsThePollerWhichStoresTheConsolesReplies)
{
    QByteArray data;
    for (int t = 1; t <= 2; ++t)
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.0f * t) + rb::single(990) + rb::single(40);
    reply("i20100", rb::computer("i20100", data));
    for (const char *c : {"i11300", "i90200", "i50201", "i50202", "i50203", "i50204", "i20400"})
        reply(c, rb::computer(c));
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerPort", QString::number(freePort())));

    QProcess sm;
    sm.setEnvironment(env().processEnvironment());
    sm.setStandardErrorFile(QProcess::nullDevice());
    sm.start(SimulatorProcess::programPath(QStringLiteral("ombrix_s")), {});
    ASSERT_TRUE(sm.waitForStarted(10000));
    QByteArray out;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        out += sm.readAllStandardOutput();
        return out.contains("ombrix_s: running");
    }, 60000)) << out.toStdString();
    // Added once the start-up has rebuilt the queue from the collection types.
    const qint64 row = addRow("5", "2", 3);

    // The tick launches the poller a few seconds into its pass; the poller stores and moves on.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return count("[Inventory Data]") == 2
               && count("[Polling Queue]", "[ID] = ? AND [Poll in Process] = 0 AND [Date & time] > ?",
                        {row, QDateTime::currentDateTime()}) == 1;
    }, 90000));
    EXPECT_TRUE(recorded().contains("i20100")) << recorded().join(' ').toStdString();
    EXPECT_GT(QFileInfo(txtFile("inv00070.txt")).size(), 0);
    EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();

    ::kill(pid_t(sm.processId()), SIGTERM);
    ASSERT_TRUE(sm.waitForFinished(30000));
    EXPECT_EQ(inProcessRows(), 0);
}
