// The real ombrix_p, and the terminal program's site window, wait for the web application's word
// that the box is on line, and another user of this computer ("nobody") forges it, pointing them at
// a console of its own: neither connects there nor sends the security code, and nothing is stored.
#include "OtherUser.h"
#include "PollerRunFixture.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "SiteWindowLinksFixture.h"
#include "VornSimProcess.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUrlQuery>

namespace {
QStringList linesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

QString logOf(const char *name)
{
    QFile f(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath(QStringLiteral("log/%1_log.txt").arg(QLatin1String(name))));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
}

class ForgedBoxStatus : public PollerRunTest {};

TEST_F(ForgedBoxStatus, AForgedOnLineWordMakesThePollerConnectNowhere)
{
    if (const QString why = OtherUser::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // The foreign console answers with the security code and offers its own stock.
    answerInventory({77777.0f, 77777.0f});
    startConsole({"--port", "0", "--security", "432198"});
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "KelmoJQXPort", QString::number(console->tcpPort())));
    // The web application itself answers late that the site is unknown: the run then ends.
    VornSimProcess vorn;
    QString error;
    ASSERT_TRUE(vorn.start(fixtures.path(), {"[connectorOn]", "status=ERROR 12", "delay=3000"}, &error)) << error.toStdString();
    addBoxSite();
    addRow("5", "0", 3);

    QProcess poller;
    poller.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    poller.setStandardOutputFile(QProcess::nullDevice());
    poller.start(SimulatorProcess::programPath(QStringLiteral("ombrix_p")), {QString::number(kSite)});
    ASSERT_TRUE(poller.waitForStarted(10000));
    int statusPort = 0;
    const QDeadlineTimer asked(20000);
    while (statusPort == 0 && !asked.hasExpired() && poller.state() == QProcess::Running) {
        for (const QString &call : vorn.calls())
            if (call.contains(QLatin1String("connectorOn")))
                statusPort = QUrlQuery(call.mid(call.indexOf(QLatin1Char('?')) + 1)).queryItemValue(QStringLiteral("OmbrixPort")).toInt();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_GT(statusPort, 0) << vorn.calls().join(' ').toStdString();
    const QByteArray forged = "JQXONLINE " + QByteArray::number(kSite) + " 127.0.0.1";
    for (const bool closeAtOnce : {false, true})
        EXPECT_EQ(OtherUser::finish(OtherUser::sendNotice(quint16(statusPort), forged, closeAtOnce)), 0) << closeAtOnce;
    ASSERT_TRUE(poller.waitForFinished(60000));

    EXPECT_EQ(recorded(), QStringList()) << "the foreign console was asked";
    EXPECT_EQ(count("[Inventory Data]"), 0);
    const QString log = logOf("ombrix_p");
    EXPECT_GE(log.count("A connection of another user was refused.")
                  + log.count("A word from a sender whose end was closed already was refused."),
              2)
        << log.toStdString();
}

// The terminal program's site window the same: while it waits for the box, the forged word names a
// console of the other user's; the window asks it nothing and stores nothing.
class ForgedBoxStatusInTheSiteWindow : public SiteWindowBox {};

TEST_F(ForgedBoxStatusInTheSiteWindow, AForgedOnLineWordMakesTheSiteWindowConnectNowhere)
{
    if (const QString why = OtherUser::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    SimulatorProcess foreign(QStringLiteral("consolesim"));
    const QString record = dir.filePath(QStringLiteral("foreign.txt"));
    ASSERT_TRUE(foreign.start({"--fixtures", dir.path(), "--port", "0", "--record", record}));
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "KelmoJQXPort", QString::number(foreign.tcpPort())));
    startVorn({"[connectorOn]", "status=ERROR 12", "delay=3000"});
    // Once the window has asked for the box, the other user forges its answer.
    QList<pid_t> forgers;
    QTimer forge;
    forge.setInterval(20);
    QObject::connect(&forge, &QTimer::timeout, [&] {
        const int port = modKelmo::vars().ListenerPort;
        if (!forgers.isEmpty() || port <= 0 || !servlets().contains("connectorOn"))
            return;
        const QByteArray forged = "JQXONLINE " + QByteArray::number(kSite) + " 127.0.0.1";
        forgers << OtherUser::sendNotice(quint16(port), forged, false) << OtherUser::sendNotice(quint16(port), forged, true);
    });
    forge.start();
    loadWithProgramLinks();
    runUntil([] { return false; }, 20000);
    forge.stop();
    ASSERT_EQ(forgers.size(), 2) << servlets().join(' ').toStdString();
    for (const pid_t pid : forgers)
        EXPECT_EQ(OtherUser::finish(pid), 0);
    EXPECT_FALSE(modKelmo::vars().bBoxOnline);
    EXPECT_EQ(linesOf(record), QStringList()) << "the foreign console was asked";
    EXPECT_EQ(count("[Inventory Data]"), 0);
    window.reset();
}
