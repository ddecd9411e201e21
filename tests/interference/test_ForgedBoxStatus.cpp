// The real ombrix_p waits for the web application's word that the box is on line, and another
// user of this computer ("nobody") forges it, pointing the poller at a console of its own: the
// poller neither connects there nor sends the security code, and stores nothing.
#include "OtherUser.h"
#include "PollerRunFixture.h"
#include "ReplyBuilder.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "VornSimProcess.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrlQuery>

namespace rb = ReplyBuilder;

namespace {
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
    QByteArray data;
    for (int t = 1; t <= 2; ++t)
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(77777.0f) + rb::single(990) + rb::single(40);
    reply("i20100", rb::computer("i20100", data));
    for (const char *c : {"i11300", "i90200", "i50201", "i50202", "i50203", "i50204", "i20400"})
        reply(c, rb::computer(c));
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
