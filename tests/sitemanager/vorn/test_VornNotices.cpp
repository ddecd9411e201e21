// The web application's notices on its port: bad notices, the parse queue with vornsim's servlets,
// the console relay to consolesim, the site updates and the peers that may send.
#include "VornNoticeFixture.h"
#include "OneNotice.h"
#include "OtherUser.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "SiteManagerFakes.h"
#include "SiteSetupRecord.h"
#include "VornAlarmService.h"
#include "VornServlets.h"
#include "VornSimProcess.h"
#include "frmRptDial.h"
#include "SiteSEtupADOR.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QFile>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <unistd.h>
#include <QTimer>

// Adds a vornsim process to the notice fixture. Each test gets its own, and a test that needs no
// servlet leaves it unstarted.
class VornNotices : public VornNoticeTest {
protected:
    // Behaviour lines name a servlet in brackets, then give its reply. The ASSERT leaves this
    // helper alone, so after a failed start the calling test runs on with the failure recorded.
    void startVorn(const QStringList &behaviour = {})
    {
        QString error;
        ASSERT_TRUE(vorn.start(m_dir.path(), behaviour, &error)) << error.toStdString();
    }
    // Connects to the notice port as a client and sends nothing. The system completes such a
    // connection as soon as a socket listens there, so true means that the port is open, not that
    // the service has handled anything.
    bool listening()
    {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, noticePort);
        return probe.waitForConnected(2000);
    }

    VornSimProcess vorn;
};

TEST_F(VornNotices, ANoticePortHeldByAnotherProgramIsNamedWithItsHolder)
{
    alarm->wskAlarmListener.close();
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, noticePort));
    env().prompts.clear();
    alarm->InitializeAlarmListener();
    ASSERT_EQ(env().prompts.size(), 1);
    const QString text = env().prompts.first();
    EXPECT_TRUE(text.contains(QStringLiteral("notice port %1").arg(noticePort))) << text.toStdString();
    // The holder is a socket of this very test, so the process the message has to name is the
    // test's own.
    EXPECT_TRUE(text.contains(QStringLiteral("(process %1)").arg(::getpid()))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Inbound"))) << text.toStdString();
}

TEST_F(VornNotices, NoticesThatAskNothingUsableAreDroppedAndTheListenerListensAgain)
{
    startVorn();
    addSite(5, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect DC Alarm History", -1}});
    // Site 5 is the one site set up. 77 is a well-formed id without a site, and the lower-case
    // word names site 5 yet must be dropped too, so the words are matched by case.
    for (const char *text : {"JQXREQUEST x", "JQXREQUEST", "ALARMLOGDOWNLOADED", "ALARMLOGDOWNLOADED 0", "ALARMLOGDOWNLOADED abc",
                             "ALARMLOGDOWNLOADED 77", "ALARMLOGDOWNLOADED -5", "alarmlogdownloaded 5", "HELLO there",
                             "ALARMLOGOPERATIONALIVE x", "NOALARMLOGDOWNLOADED x"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(notice(text));
        // Checked after each text, because a notice closes the listener: a branch that dropped the
        // text without listening again would show up here under its own trace.
        EXPECT_TRUE(listening());
    }
    EXPECT_TRUE(vorn.calls().isEmpty()) << vorn.calls().join(' ').toStdString();
    EXPECT_EQ(marks, 0);
    EXPECT_FALSE(service->dialIn.bJQXRelayActive);
    EXPECT_EQ(frmRptDial::loaded(), nullptr);
}

TEST_F(VornNotices, AlarmLogsDownloadedDuringAParseAreWorkedInTextOrder)
{
    startVorn({"[ParseRegulatoryData]", "reply=done: Success"});
    for (qint32 id : {5, 9, 12})
        addSite(id, QStringLiteral("Site %1").arg(id), QStringLiteral("3"), QStringLiteral("20"),
                {{"Collect DC Alarm History", -1}, {"Collect DC Regulatory", id == 9 ? -1 : 0}});
    // The pause of 1500 ms outlasts the timers at 300, 500 and 800 ms, so both later notices and
    // the look at the box fall while the queue is still being worked.
    VornAlarmService::setParsePauseMs(1500);
    QTimer::singleShot(300, [this] { sendLater("ALARMLOGDOWNLOADED 12"); });
    QTimer::singleShot(500, [this] { sendLater("ALARMLOGDOWNLOADED 9"); });
    bool boxDuringParse = false;
    QTimer::singleShot(800, [&] { boxDuringParse = frmRptDial::loaded() != nullptr; });
    ASSERT_TRUE(notice("ALARMLOGDOWNLOADED 5"));
    // The count tells that three notices were handled, the flag that the queue is worked off; the
    // list of calls is complete after both.
    ASSERT_TRUE(waitFor([this] { return handled == 3 && !service->dialIn.bParsingAlarmQueue; }));
    // After 5 comes 12 and then 9, since the ids are ordered as text and "1" sorts before "9"; by
    // number 9 would come first. Site 9 alone collects regulatory data, and that call follows
    // directly on its alarm call.
    EXPECT_EQ(vorn.calls(), (QStringList{"/vornOmbrixWebApp/ParseAlarmData?SiteID=5", "/vornOmbrixWebApp/ParseAlarmData?SiteID=12",
                                         "/vornOmbrixWebApp/ParseAlarmData?SiteID=9", "/vornOmbrixWebApp/ParseRegulatoryData?SiteID=9"}));
    EXPECT_TRUE(boxDuringParse);
    EXPECT_EQ(frmRptDial::loaded(), nullptr);
    EXPECT_EQ(marks, 3);
    EXPECT_TRUE(state.bRebuildSiteTree);
    EXPECT_TRUE(logText("Site 9").isEmpty()) << "a reply holding success in any case counts";
    EXPECT_TRUE(listening());
}

TEST_F(VornNotices, AFailedParseIsLoggedForTheSiteAndAParseKeepsTheSessionsSite)
{
    startVorn({"[ParseAlarmData]", "reply=parser is down"});
    addSite(5, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect DC Alarm History", -1}});
    addSite(12, QStringLiteral("South"), QStringLiteral("3"), QStringLiteral("20"));
    // A relayed session is working on site 12 meanwhile.
    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(12);
    // Set by hand on the copy in memory. Finding it again after the parse shows that more of the
    // session's record was kept than its id and label.
    CurrentSite().ComputerETX = QStringLiteral("\x03");
    // With this flag set the parse leaves the status box loaded at its end; in the queue test,
    // without a relay, the box is gone by then.
    service->dialIn.bJQXRelayActive = true;
    alarm->ParseAlarms(QStringLiteral("5"));
    EXPECT_EQ(CurrentSite().SiteID, 12);
    EXPECT_EQ(CurrentSite().Label, QStringLiteral("South"));
    EXPECT_EQ(CurrentSite().ComputerETX, QStringLiteral("\x03"));
    ASSERT_NE(frmRptDial::loaded(), nullptr) << "the relay keeps the status box";
    EXPECT_EQ(frmRptDial::loaded()->lblSiteName->text(), QStringLiteral("[ North ]  "));
    EXPECT_EQ(frmRptDial::loaded()->windowTitle(), QStringLiteral("Dial-In"));
    const QString log = logText("North");
    EXPECT_TRUE(log.contains("Error parsing alarms for site [North] from Vorn.")) << log.toStdString();
    EXPECT_TRUE(log.contains("parser is down"));
    // A failed parse goes to the site's log without a prompt, unlike a failed site update or
    // deletion, which is shown in a message.
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST_F(VornNotices, AConsoleRelayIsCollectedAndASecondRequestMeanwhileIsIgnored)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    writeAnswers(answers(headersOf("North")));
    // The 400 ms delay on this command keeps the relay busy long enough for the second request to
    // arrive while it runs.
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures, "i50302", "delay-ms 400\n"));
    SimulatorProcess console{QStringLiteral("consolesim")};
    const QString record = path("console.txt");
    // Port 0 lets the system choose a free port, so the console has to be running before tcpPort()
    // can tell the service where to connect.
    ASSERT_TRUE(console.start({"--fixtures", fixtures, "--record", record, "--port", "0", "--dial-in", "--frame-gap-ms", "5"})) << console.errorText().toStdString();
    VornAlarmService::setSimulatedConsolePort(console.tcpPort());
    setSystem(QStringLiteral("KelmoSimulated"), QStringLiteral("True"));
    ASSERT_TRUE(notice("JQXREQUEST 4711 127.0.0.1"));
    EXPECT_TRUE(service->dialIn.bJQXRelayActive);
    EXPECT_EQ(service->dialIn.nDialInLinkType, 1);
    ASSERT_TRUE(notice("JQXREQUEST 4712 127.0.0.1"));
    EXPECT_TRUE(service->dialIn.bJQXRelayActive) << "the second request came while the relay ran";
    // The relay flag and the call flag must both have fallen before the record is read, or the
    // last commands could be missing from it.
    ASSERT_TRUE(tickUntil([this] { return !service->dialIn.bJQXRelayActive && !service->dialIn.bDialInCallUp; }))
        << "step " << service->dialIn.nDialInStep;
    const QStringList sent = readRecord(record);
    EXPECT_EQ(sent.count("i50302"), 1) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.last(), QStringLiteral("S01000"));
    EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12"), 1);
    EXPECT_TRUE(listening());
}

TEST_F(VornNotices, TheRelaysPortFollowsTheSettings)
{
    struct Case { const char *simulated, *port; quint16 expected; };
    VornAlarmService::setSimulatedConsolePort(10001);
    // With simulation on, the port set above is used; off, an empty setting gives 61050 and 7000
    // is taken as it stands. Text that is no number gives 0, and so does 70000, which is past
    // 65535 and would wrap to 4464 in 16 bits.
    for (const Case &c : {Case{"True", "", 10001}, Case{"False", "", 61050}, Case{"False", "7000", 7000},
                          Case{"False", "abc", 0}, Case{"False", "70000", 0}}) {
        SCOPED_TRACE(c.port);
        setSystem(QStringLiteral("KelmoSimulated"), QString::fromLatin1(c.simulated));
        SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "KelmoJQXPort", QString::fromLatin1(c.port));
        EXPECT_EQ(VornAlarmService::relayPort(), c.expected);
    }
    // A port that is no number: the request is dropped with a log entry.
    ASSERT_TRUE(notice("JQXREQUEST 1 127.0.0.1"));
    // The last case of the loop still stands in the settings, simulation off and port 70000, so
    // relayPort() gives 0 and no relay may begin.
    EXPECT_FALSE(service->dialIn.bJQXRelayActive);
    EXPECT_TRUE(logText("ombrix_s").contains("KelmoJQXPort"));
    EXPECT_TRUE(listening());
}

TEST_F(VornNotices, NoticesComeOnlyFromTheWebApplicationsHost)
{
    QHostAddress own;
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
            own = a;
    if (own.isNull())
        GTEST_SKIP() << "no address but loopback";
    startVorn();
    addSite(5, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect DC Alarm History", -1}});
    // The web application runs elsewhere: the listener takes that host and loopback, no other.
    SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerHost", QStringLiteral("192.0.2.7"));
    alarm->InitializeAlarmListener();
    sendLater("ALARMLOGDOWNLOADED 5", own);
    // That no notice arrives can be shown just by waiting: the loop keeps handling events for 800
    // ms, so one wrongly taken would be counted.
    QDeadlineTimer quiet(800);
    while (!quiet.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(handled, 0);
    ASSERT_TRUE(notice("ALARMLOGDOWNLOADED 5"));
    EXPECT_EQ(vorn.servlets(), QStringList{"ParseAlarmData"});
}

// Another user of this computer reaches neither port: a relay it asks for is not opened and the
// system manager's notices it sends change nothing, whether it keeps its end open or closes at
// once; this user's notices are still taken on both.
TEST_F(VornNotices, AnotherUsersNoticesAreRefusedOnBothPorts)
{
    if (const QString why = OtherUser::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    VornListener wskVorn;
    QStringList words;
    QObject::connect(&wskVorn, &VornLink::notice, [&](const QString &w) { words << w; });
    const quint16 vornPort = SiteManagerFakes::freePort();
    QString error;
    ASSERT_TRUE(wskVorn.listen(vornPort, &error)) << error.toStdString();
    QTcpServer console; // where a relay would connect
    ASSERT_TRUE(console.listen(QHostAddress::LocalHost, 0));
    int relayed = 0;
    QObject::connect(&console, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = console.nextPendingConnection()) {
            ++relayed;
            s->abort();
            s->deleteLater();
        }
    });
    // Points relays at the counting server above, so a relay opened on the other user's request
    // would raise relayed.
    VornAlarmService::setSimulatedConsolePort(console.serverPort());
    setSystem(QStringLiteral("KelmoSimulated"), QStringLiteral("True"));
    for (const bool closeAtOnce : {false, true}) {
        SCOPED_TRACE(closeAtOnce ? "closed at once" : "kept open");
        EXPECT_EQ(OtherUser::finish(OtherUser::sendNotice(noticePort, "JQXREQUEST 1 127.0.0.1", closeAtOnce)), 0);
        EXPECT_EQ(OtherUser::finish(OtherUser::sendNotice(vornPort, "VornOK", closeAtOnce)), 0);
        waitFor([] { return false; }, 300); // a late notice or relay would come meanwhile
        EXPECT_EQ(handled, 0);
        EXPECT_TRUE(words.isEmpty());
        EXPECT_EQ(relayed, 0);
        EXPECT_FALSE(service->dialIn.bJQXRelayActive);
    }
    // A connection whose user is known is refused before its text is read; an end closed before
    // the listener came to it has no user to name any more, and its word is refused.
    const QString log = logText("ombrix_s");
    // Two passes on two ports make four refusals, each logged in one of two ways. The two
    // connections kept open must be named with their user; the two closed at once may fall either
    // way, depending on how soon the listener comes to them. So named lies between 2 and 4, and
    // both kinds add up to 4.
    const qsizetype named = log.count(QStringLiteral("user %1;").arg(OtherUser::kUid));
    EXPECT_GE(named, 2) << log.toStdString();
    EXPECT_EQ(log.count("A connection of another user was refused."), named) << log.toStdString();
    EXPECT_EQ(named + log.count("A word from a sender whose end was closed already was refused."), 4) << log.toStdString();
    // This user's notices are taken on both ports.
    ASSERT_TRUE(notice("ALARMLOGOPERATIONALIVE x"));
    OneNotice::sendLater(QHostAddress::LocalHost, vornPort, "VornOK");
    EXPECT_TRUE(waitFor([&] { return words == QStringList{"VornOK"}; }));
}

TEST_F(VornNotices, SiteUpdatesReachTheServletsAndFailuresAreShown)
{
    startVorn({"[DelSite]", "reply=NO SUCH SITE"});
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    // Blank, ampersand and comma must be escaped: a bare ampersand in "North & Co" would end
    // SiteName and begin another parameter. The empty address is still sent, as "IP=".
    servlets->UpdateSiteInVorn(QStringLiteral("12"), QStringLiteral("North & Co"), QStringLiteral("9,555 12"), QString());
    EXPECT_TRUE(env().prompts.isEmpty());
    servlets->DeleteSiteFromVorn(QStringLiteral("12"));
    ASSERT_EQ(vorn.calls().size(), 2);
    EXPECT_EQ(vorn.calls()[0], QStringLiteral("/vornOmbrixWebApp/UpdateSite?SiteID=12&SiteName=North%20%26%20Co&Phone=9%2C555%2012&IP="));
    EXPECT_EQ(vorn.calls()[1], QStringLiteral("/vornOmbrixWebApp/DelSite?SiteID=12"));
    ASSERT_EQ(env().prompts.size(), 1);
    // The message names the site by its stored label North; the "North & Co" passed before went to
    // the servlet and did not alter the record.
    EXPECT_TRUE(env().prompts[0].startsWith("Error deleting site [North] from Vorn.\r\nSee log/North_log.txt for details."))
        << env().prompts[0].toStdString();
    EXPECT_TRUE(logText("North").contains("NO SUCH SITE"));
    // No web application: the update fails and is shown the same way.
    vorn.stop();
    servlets->UpdateSiteInVorn(QStringLiteral("12"), QStringLiteral("North"), QString(), QStringLiteral("10.0.0.5"));
    ASSERT_EQ(env().prompts.size(), 2);
    EXPECT_TRUE(env().prompts[1].startsWith("Error updating site [North] in Vorn."));
}

TEST_F(VornNotices, StatusWordsLoseTheirBlanksButKeepALineEnd)
{
    VornListener wskVorn;
    QStringList words;
    QObject::connect(&wskVorn, &VornLink::notice, [&](const QString &w) { words << w; });
    const quint16 port = SiteManagerFakes::freePort();
    QString error;
    ASSERT_TRUE(wskVorn.listen(port, &error)) << error.toStdString();
    for (const char *text : {"  VornOK ", "VornOK\r\n"}) {
        OneNotice::sendLater(QHostAddress::LocalHost, port, text);
        const qsizetype before = words.size();
        ASSERT_TRUE(waitFor([&] { return words.size() > before; }));
    }
    // The blanks around the first word are gone, while the carriage return and line feed after the
    // second remain, so the two texts arrive as different words.
    EXPECT_EQ(words, (QStringList{"VornOK", "VornOK\r\n"}));
}

namespace {
// A Qt message handler is a plain function that can capture nothing, so the texts go into a list
// outside the test.
QStringList g_warnings;
void keepWarning(QtMsgType, const QMessageLogContext &, const QString &text) { g_warnings << text; }
}

// A notice closes the listener while another connection is still open (as the alarm service does):
// that connection is dropped without a notice of its own and without a read of its closed socket.
TEST_F(VornNotices, ClosingTheListenerDropsTheOtherConnectionsQuietly)
{
    VornListener wskVorn;
    QStringList words;
    QObject::connect(&wskVorn, &VornLink::notice, [&](const QString &w) {
        words << w;
        wskVorn.close();
    });
    const quint16 port = SiteManagerFakes::freePort();
    QString error;
    ASSERT_TRUE(wskVorn.listen(port, &error)) << error.toStdString();
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    QTcpSocket idle, sender;
    idle.connectToHost(QHostAddress::LocalHost, port);
    const bool idleUp = idle.waitForConnected(3000);
    // The listener has taken the idle connection before the notice comes.
    waitFor([&] { return wskVorn.findChildren<QTcpSocket *>().size() == 1; }, 3000);
    sender.connectToHost(QHostAddress::LocalHost, port);
    const bool senderUp = sender.waitForConnected(3000);
    sender.write("VornOK");
    sender.flush();
    waitFor([&] { return !words.isEmpty(); }, 5000);
    waitFor([] { return false; }, 300); // any late notice would come meanwhile
    // The handler is put back before the next ASSERT, which on failure would leave the test at
    // once and keep it installed for later tests. That is why the two connection results wait in
    // variables until here.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(idleUp && senderUp);
    // Qt warns that the device is not open when a closed socket is read, so an empty filter result
    // means that no such read took place.
    EXPECT_EQ(g_warnings.filter("not open"), QStringList());
    EXPECT_EQ(words, QStringList{"VornOK"});
}
