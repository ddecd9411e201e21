// The real ombrix_s and its e-mail sender: the sender is started by the start-up work and ends
// with the site manager; a site manager without its sender says so and ends.
#include "SignalBurst.h"
#include "OmbrixFixture.h"
#include "SettingsStore.h"
#include "SiteManagerFakes.h"
#include "XServerProcess.h"
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>

using namespace SiteManagerFakes;

namespace {
bool senderOnBus(qint64 pid)
{
    const QString prefix = QStringLiteral("ombrix_eMS.clsSenderApi.p%1_").arg(pid);
    for (const QString &name : QDBusConnection::sessionBus().interface()->registeredServiceNames().value())
        if (name.startsWith(prefix))
            return true;
    return false;
}
}

class SiteManagerSender : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        // Every listener on a private port: a site manager of the same user may run beside.
        for (const char *key : {"ListenerPort", "NoticePort", "HTTPPort"})
            SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", QString::fromLatin1(key), QString::number(freePort()));
    }
    void start(QProcess &sm, const QString &program)
    {
        sm.setEnvironment(env().processEnvironment());
        sm.setProgram(program);
        sm.start();
        ASSERT_TRUE(sm.waitForStarted(10000));
    }
};

TEST_F(SiteManagerSender, TheSenderStartsWithTheSiteManagerAndEndsWithIt)
{
    QProcess sm;
    sm.setStandardErrorFile(QProcess::nullDevice());
    start(sm, binary("ombrix_s"));
    QByteArray out;
    ASSERT_TRUE(waitUntil([&] {
        out += sm.readAllStandardOutput();
        return out.contains("ombrix_s: running") || out.contains("waiting for the web application");
    }, 30000)) << out.toStdString();
    EXPECT_TRUE(senderOnBus(sm.processId()));
    sendSignalBurst(sm.processId(), SIGTERM); // any number of them end it once, in order
    ASSERT_TRUE(sm.waitForFinished(30000));
    EXPECT_EQ(sm.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return !senderOnBus(sm.processId()); }, 10000));
}

TEST_F(SiteManagerSender, WithoutItsSenderTheSiteManagerSaysSoAndEnds)
{
    const QString folder = env().path("alone");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(binary("ombrix_s"), folder + "/ombrix_s"));
    QProcess sm;
    start(sm, folder + "/ombrix_s");
    ASSERT_TRUE(sm.waitForFinished(30000));
    EXPECT_NE(sm.exitCode(), 0);
    EXPECT_TRUE(sm.readAllStandardError().contains("Could not create the instance for: ombrix_eMS.clsSenderApi"));
    EXPECT_FALSE(sm.readAllStandardOutput().contains("running"));
}

// On a real X server the window platform takes some options for itself (xcb: --name): the sender
// that the site manager starts with --name and --client keeps them and the site manager runs.
TEST_F(SiteManagerSender, OnARealDisplayTheSenderKeepsItsOptions)
{
    XServerProcess x;
    QString why;
    bool absent = false;
    if (!x.start(&why, &absent)) {
        if (absent)
            GTEST_SKIP() << why.toStdString();
        FAIL() << why.toStdString();
    }
    QProcess sm;
    sm.setEnvironment(x.environment(env().processEnvironment()));
    sm.setProgram(binary("ombrix_s"));
    sm.start();
    ASSERT_TRUE(sm.waitForStarted(10000));
    QByteArray out;
    waitUntil([&] {
        out += sm.readAllStandardOutput();
        return out.contains("ombrix_s: running") || sm.state() == QProcess::NotRunning;
    }, 60000);
    const bool running = out.contains("ombrix_s: running");
    if (!running) {
        sm.kill(); // on a display its message box waits for an answer
        sm.waitForFinished(10000);
    }
    ASSERT_TRUE(running) << out.toStdString() << sm.readAllStandardError().toStdString();
    EXPECT_TRUE(senderOnBus(sm.processId()));
    ::kill(pid_t(sm.processId()), SIGTERM);
    ASSERT_TRUE(sm.waitForFinished(30000));
    EXPECT_EQ(sm.exitCode(), 0);
}

// Started directly with no display and no QT_QPA_PLATFORM, the site manager runs offscreen, says
// so, and comes up.
TEST_F(SiteManagerSender, WithoutADisplayItRunsOffscreenAndSaysSo)
{
    QStringList environment = env().processEnvironment();
    environment.removeIf([](const QString &v) {
        return v.startsWith(QLatin1String("QT_QPA_PLATFORM=")) || v.startsWith(QLatin1String("DISPLAY="))
            || v.startsWith(QLatin1String("WAYLAND_DISPLAY="));
    });
    QProcess sm;
    sm.setEnvironment(environment);
    sm.setProgram(binary("ombrix_s"));
    sm.start();
    ASSERT_TRUE(sm.waitForStarted(10000));
    QByteArray out;
    const bool running = waitUntil([&] {
        out += sm.readAllStandardOutput();
        return out.contains("ombrix_s: running") || sm.state() == QProcess::NotRunning;
    }, 60000) && out.contains("ombrix_s: running");
    const QByteArray err = sm.readAllStandardError();
    ::kill(pid_t(sm.processId()), SIGTERM);
    ASSERT_TRUE(sm.waitForFinished(30000));
    EXPECT_TRUE(running) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(err.contains("ombrix_s: no display (DISPLAY and WAYLAND_DISPLAY unset): runs offscreen")) << err.toStdString();
    EXPECT_EQ(sm.exitCode(), 0);
}
