// The shipped stand-in Corbelctrl, run as the site manager runs it: Start leaves a server at the
// web application's port whose answers the suite's own callers take as an installation without
// site-box sites, Stop and HALT end it, and it never outlives the programs that started it.
#include "OmbrixFixture.h"
#include "ServletFetcher.h"
#include "SettingsStore.h"
#include "SiteManagerFakes.h"
#include "SiteSetupRecord.h"
#include "StandInControl.h"
#include "VornRegistration.h"
#include "modKelmo.h"
#include "modURL.h"
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <unistd.h>

using namespace SiteManagerFakes;

namespace {
// The site manager's status link: the notices the command sends, one connection each.
class Notices {
public:
    Notices()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, [s] { s->setProperty("text", s->property("text").toByteArray() + s->readAll()); });
                QObject::connect(s, &QTcpSocket::disconnected, [this, s] {
                    texts << QString::fromLatin1(s->property("text").toByteArray() + s->readAll());
                    s->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    bool waitFor(const QString &text) { return waitUntil([&] { return texts.contains(text); }); }
    QStringList texts;

private:
    QTcpServer m_server;
};

bool portFree(quint16 port)
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, port);
}

SiteSetupRecord site(bool box)
{
    SiteSetupRecord s;
    s.SiteID = 5;
    s.Label = "Five";
    s.IsKelmoSite = box;
    s.ConnectionType = "3";
    s.TCPAddress = "10.0.0.8";
    return s;
}
}

class StandIn : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        port = freePort();
        vorn("HTTPPort", QString::number(port));
        vorn("ListenerPort", QString::number(notices.port()));
        modKelmo::resetState();
        modKelmo::vars().LocalIPText = "127.0.0.1";
        modKelmo::vars().Fetcher = &fetcher;
    }
    void TearDown() override
    {
        run({"HALT"});
        modKelmo::resetState();
        OmbrixTest::TearDown();
    }
    static void vorn(const char *key, const QString &value)
    {
        SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", QLatin1String(key), value);
    }
    // The command run to its end, as the site manager runs it; its exit code.
    int run(const QStringList &args, const QString &program = binary("vorn/Corbel/Corbelctrl"))
    {
        QProcess p;
        p.setEnvironment(env().processEnvironment());
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, args);
        if (!p.waitForFinished(30000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
    // Start from a shell that ends once the command has: the server's first program is gone.
    int startFromAShell()
    {
        return run({"-c", "\"$0\" Start; true", binary("vorn/Corbel/Corbelctrl")}, "/bin/sh");
    }
    // A server of the stand-in holds the control line of the port (any answer).
    bool served() const { return !StandInControl::ask(port, "PING", 1000).isEmpty(); }
    // The stand-in's own log.
    QString log()
    {
        QFile f(env().path("log/Corbelctrl_log.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QString get(int code, const modURL::UrlArgs &args = {}) { return fetcher.OpenURL(modURL::GetURL(code, args)); }

    quint16 port = 0;
    Notices notices;
    ServletFetcher fetcher;
};

TEST_F(StandIn, StartAnswersTheSuitesCallsAsAnInstallationWithoutSiteBoxSitesAndStopEndsIt)
{
    vorn("HTTPPort", ":" + QString::number(port)); // as the addresses take it, with its colon
    ASSERT_EQ(run({"Start"}), 0);
    ASSERT_TRUE(notices.waitFor("VornOK"));
    ASSERT_TRUE(served());

    // The site properties' registration: done, no box known, and no message.
    VornRegistration::UpdateOrDeleteSiteFromVorn(fetcher, site(true), "Five");
    VornRegistration::UpdateOrDeleteSiteFromVorn(fetcher, site(false), "Five");
    EXPECT_FALSE(VornRegistration::HasMACAddr(fetcher, 5, site(true)));
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join("|").toStdString();
    // The alarm markers and the alarms window: no unviewed alarms (the word the window wants).
    EXPECT_EQ(get(modURL::UnviewedAlarmsExist, modURL::UrlArgs().site(0)), "FALSE");
    EXPECT_EQ(get(modURL::DelSite, modURL::UrlArgs().site(4)), "SUCCESS");
    // The box wrappers: no box to turn on, nothing to download; nothing to parse, nothing to turn off.
    using namespace modKelmo;
    EXPECT_FALSE(TurnConnectorOn(12, "Modem 1"));
    EXPECT_EQ(vars().BoxLastReply, "Site #12 not found in Vorn");
    EXPECT_FALSE(CallTriggerServlet(modURL::EventLogTrigger, 12));
    EXPECT_FALSE(CallParseTransactionServlet(modURL::ParseTransactionData, 12, 3));
    EXPECT_EQ(vars().BoxLastReply, "Site #12 not found in Vorn");
    EXPECT_TRUE(CallParseServlet(modURL::ParseAlarmData, 12));
    EXPECT_TRUE(CallParseServlet(modURL::ParseRegulatoryData, 12));
    EXPECT_TRUE(TurnConnectorOff(12));
    // The site window's page.
    EXPECT_TRUE(get(modURL::MainPage, modURL::UrlArgs().site(7)).contains("No site-box sites"));

    // Stop: the port is free once the command has ended.
    ASSERT_EQ(run({"Stop"}), 0);
    EXPECT_TRUE(notices.waitFor("VornSHUTDOWN"));
    EXPECT_FALSE(served());
    EXPECT_TRUE(portFree(port));
    EXPECT_EQ(get(modURL::DelSite, modURL::UrlArgs().site(4)), "");
    EXPECT_EQ(run({"HALT"}), 0);
    EXPECT_EQ(log(), "");
}

// Two programs started it: one server, kept for the one still there, ended by its HALT; a server
// whose only program has ended ends by itself.
TEST_F(StandIn, TheServerEndsWithTheLastProgramThatStartedIt)
{
    ASSERT_EQ(run({"Start"}), 0);
    ASSERT_EQ(startFromAShell(), 0);
    EXPECT_TRUE(served());
    EXPECT_EQ(get(modURL::DelSite, modURL::UrlArgs().site(4)), "SUCCESS");
    ASSERT_EQ(run({"HALT"}), 0);
    EXPECT_TRUE(portFree(port));
    EXPECT_FALSE(served());
    EXPECT_EQ(log(), "") << "a second server would have found the port held";

    ASSERT_EQ(startFromAShell(), 0);
    EXPECT_TRUE(waitUntil([&] { return !served() && portFree(port); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return notices.texts.size() == 3; }));
    EXPECT_EQ(notices.texts, QStringList({"VornOK", "VornOK", "VornOK"}));
}

TEST_F(StandIn, APortAnotherProgramHoldsIsLeftToIt)
{
    QTcpServer web;
    ASSERT_TRUE(web.listen(QHostAddress::LocalHost, port));
    ASSERT_EQ(run({"Start"}), 0);
    ASSERT_TRUE(notices.waitFor("VornOK"));
    EXPECT_FALSE(served());
    EXPECT_TRUE(log().contains(QString("The web application's port 127.0.0.1:%1 is held or protected").arg(port)))
        << log().toStdString();
    QTcpSocket call;
    call.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(web.waitForNewConnection(10000)) << "the calls reach the program that holds the port";

    // A program that holds the port on ::1 alone (where "localhost" may lead first) is left it too.
    web.close();
    if (web.listen(QHostAddress::LocalHostIPv6, port)) {
        ASSERT_EQ(run({"Start"}), 0);
        EXPECT_FALSE(served());
        EXPECT_TRUE(log().contains(QString("The web application's port [::1]:%1 is held or protected").arg(port)))
            << log().toStdString();
        QTcpSocket v6;
        v6.connectToHost(QHostAddress::LocalHostIPv6, port);
        EXPECT_TRUE(web.waitForNewConnection(10000));
        web.close();
    }

    vorn("HTTPPort", "80x");
    notices.texts.clear();
    ASSERT_EQ(run({"Start"}), 0);
    ASSERT_TRUE(notices.waitFor("VornOK"));
    EXPECT_TRUE(log().contains("The setting Vorn\\HTTPPort is no port number: 80x"));
}
