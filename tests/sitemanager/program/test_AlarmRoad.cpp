// The road from a console's alarm to the mailbox with the real parts: consolesim calling in over
// loopback TCP, the site manager's dial-in session storing its alarms, the hang-up arming the
// forwarding timer, the ombrix_eMS the site manager starts, the mail server saved through the
// send options window, and smtpsink as the mail server. Once with the program assembled in this
// process (its tick made short), once with the real ombrix_s.
#include "Clock.h"
#include "CompanionPrograms.h"
#include "ConsoleFixtures.h"
#include "DialInService.h"
#include "EmailFixture.h"
#include "EmailForwarding.h"
#include "MailerWorld.h"
#include "ReplyBuilder.h"
#include "SentToEmailEngine.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "SiteManagerAssembly.h"
#include "SiteManagerController.h"
#include "SiteManagerFakes.h"
#include "SmtpSinkProcess.h"
#include "StringTable.h"
#include "VornAlarmService.h"
#include "frmLaunchStatus.h"
#include "frmRptDial.h"
#include "frmReports.h"
#include "frmSendOptions.h"
#include "frmSiteSelection.h"
#include "ombrixdb.h"
#include "OmbrixADODB.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>
#include <csignal>
#include <memory>

using namespace SiteManagerFakes;

namespace {
constexpr qint32 kSite = 21;
const QStringList kHeaders = {"Main St 1", "Springfield", "Depot 21 3", "Depot 21 4"};

// Alarm history records: category, sensor category, type, device, state 2 (active), date.
QByteArray history(const QList<QByteArray> &records)
{
    return ReplyBuilder::computer("i11100", records.join());
}
const QByteArray kHighWaterTank1 = "02" "00" "05" "01" "02" "0512311000";
const QByteArray kLowProductTank2 = "02" "00" "03" "02" "02" "0512311100";
const QByteArray kHighWaterAgain = "02" "00" "05" "01" "02" "0601021200";
}

// The site 21 "Depot 21" of group 17, whose pair sends the two tank alarms to Ann and Bob; the
// site calls in as a type "3" console identified by its header lines.
class AlarmRoadWorld : public EmailTest {
protected:
    void SetUp() override
    {
        EmailTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_dir.isValid());
        fixtures = m_dir.filePath("fixtures");
        ASSERT_TRUE(QDir().mkpath(fixtures));
        using namespace MailerWorld;
        ASSERT_TRUE(addGroup(17, 2) && addSite(kSite, 17, "Depot 21", kHeaders[0]));
        ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Type] = '3', [DispType] = '0', [Software Version] = '20', [Header2] = ?,"
                         " [Header3] = ?, [Header4] = ?, [Site Set Up Collected] = -1, [Remove] = 0 WHERE [Site ID] = ?",
                         {kHeaders[1], kHeaders[2], kHeaders[3], kSite}));
        ASSERT_TRUE(addAlarmType({"02", "05"}, "High Water Alarm") && addAlarmType({"02", "03"}, "Low Product Alarm"));
        ASSERT_TRUE(addAlarmGroup("Tanks", {{"02", "05"}, {"02", "03"}}));
        ASSERT_TRUE(addEmailGroup("Ops", {{"ann@example.test", "Ann"}, {"bob@example.test", "Bob"}}));
        ASSERT_TRUE(pair('G', 17, "Tanks", "Ops"));
        for (int t = 1; t <= 2; ++t)
            addTank(kSite, t, t == 1 ? "Diesel" : "Super");
        SettingsStore::SaveSetting(SettingsStore::kApp, "Email", "NewAlarmsTimerDelaySecs", "1");
        dialInPort = freePort();
        SettingsStore::SaveSetting(SettingsStore::kApp, "System", "0DialInTCPEnabled", "1");
        SettingsStore::SaveSetting(SettingsStore::kApp, "System", "0DialInTCPPort", QString::number(dialInPort));
        // No web application installed: the site manager runs without waiting for it.
        SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerPort", QString::number(freePort()));
        answer({kHighWaterTank1, kLowProductTank2});
    }

    // The console's answers: its header lines, identification and this alarm history; every
    // other request gets the unknown-command answer.
    void answer(const QList<QByteArray> &records)
    {
        for (int i = 0; i < kHeaders.size(); ++i) {
            const QByteArray c = "i5030" + QByteArray::number(i + 1);
            ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, c, ReplyBuilder::computer(c, kHeaders[i].toLatin1())));
        }
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "i90200", ReplyBuilder::computer("i90200")));
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "i11100", history(records)));
    }
    // consolesim calls the site manager and stays until the call has ended; its requests are in
    // record().
    bool callIn(SimulatorProcess &console)
    {
        return console.start({"--fixtures", fixtures, "--record", record(), "--call-in", QString::number(dialInPort),
                              "--dial-in", "--frame-gap-ms", "20"});
    }
    QStringList requests() const
    {
        QFile f(record());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QString record() const { return m_dir.filePath("console.txt"); }

    // The mail server set through the window, as the operator does: Test Server, then Save.
    void saveMailServer(quint16 port)
    {
        env().prompts.clear();
        frmSendOptions w;
        w.show();
        w.txtServerName->setText("127.0.0.1");
        w.txtPortNumber->setText(QString::number(port));
        w.txtEmailAddress->setText("alarms@example.test");
        w.chkEmailFailureNotification->setChecked(false);
        w.cmdTestServer->click();
        ASSERT_EQ(env().prompts.value(0), StringTable::text(2595));
        w.cmdSave->click();
        ASSERT_EQ(env().prompts.size(), 1) << env().prompts.last().toStdString();
        ASSERT_FALSE(w.model().Changed);
    }
    QList<int> marks()
    {
        QList<int> m;
        QSqlQuery q(OmbrixADODB::MainConnection());
        q.prepare("SELECT [Sent To Email Engine] FROM [Alarm Data] WHERE [Site ID] = ? ORDER BY [ID]");
        q.addBindValue(kSite);
        q.exec();
        while (q.next())
            m << q.value(0).toInt();
        return m;
    }
    bool messageIs(int status, int tries)
    {
        return QTest::qWaitFor([&] {
            return count("AuditTrail", "SiteID = ? AND MsgStatus = ? AND NumberOfTries = ?", {kSite, status, tries}) == 1;
        }, 20000);
    }
    // One message to Ann and Bob from the reply address, with the site's subject and both lines.
    static void expectTheSitesMail(const SmtpSinkProcess::Delivery &d)
    {
        EXPECT_EQ(d.rcptTos, QStringList({"ann@example.test", "bob@example.test"}));
        EXPECT_EQ(d.mailFrom, "alarms@example.test");
        EXPECT_TRUE(d.content.contains("Subject: Depot 21/Main St 1  Tanks")) << d.content.toStdString();
        EXPECT_EQ(d.content.count("High Water Alarm"), 1);
        EXPECT_EQ(d.content.count("Low Product Alarm"), 1);
        EXPECT_TRUE(d.content.contains("Diesel") && d.content.contains("Super"));
    }

    QTemporaryDir m_dir;
    QString fixtures;
    quint16 dialInPort = 0;
};

// The program as ombrix_s assembles it, in this process; its alarm forwarding reached through a
// part that takes the marks when a hang-up arms the timer.
class AlarmRoad : public AlarmRoadWorld {
protected:
    void SetUp() override
    {
        AlarmRoadWorld::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CompanionPrograms::setWaitStepMillis(20);
        program = std::make_unique<SiteManagerAssembly>();
        program->alarmListener->setNoticePort(freePort());
        SiteManagerParts parts = program->parts();
        parts.forwarding = &arming;
        program->controller->setParts(parts);
        program->controller->endProcess = [this](int code) { ended.append(code); };
    }
    void TearDown() override
    {
        program.reset();
        frmRptDial::Unload();
        frmLaunchStatus::Unload();
        CompanionPrograms::setWaitStepMillis(1000);
        AlarmRoadWorld::TearDown();
    }
    // Loads the window (its start-up work starts the sender and the listener) with a short tick.
    void load()
    {
        ASSERT_TRUE(program->window.Load());
        program->window.tmrOneSecond.setInterval(100);
        ASSERT_NE(EmailEngine::object(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return program->dialIn->tcp.isListening(); }, 10000));
    }
    // One call from the console; `atHangUp` gets the marks as the hang-up arms the forwarding
    // timer (its first run comes one interval later).
    void callAndWait(QList<int> *atHangUp)
    {
        atArming = atHangUp;
        atHangUp->clear();
        SimulatorProcess console(QStringLiteral("consolesim"));
        ASSERT_TRUE(callIn(console)) << console.errorText().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !atHangUp->isEmpty() && console.process().state() == QProcess::NotRunning;
        }, 30000));
        atArming = nullptr;
        EXPECT_EQ(console.process().exitCode(), 0);
        EXPECT_EQ(requests().value(requests().size() - 1), "S01000");
    }

    class Arming : public AlarmForwardingControl {
    public:
        explicit Arming(AlarmRoad &road) : m_road(road) {}
        void ConnectToEmailEngine() override { real().ConnectToEmailEngine(); }
        qint32 GetNewAlarmsToEmailTimerValue() override { return real().GetNewAlarmsToEmailTimerValue(); }
        void SetSendAlarmsToEmailTimerInterval(qint32 ms) override { real().SetSendAlarmsToEmailTimerInterval(ms); }
        void ToggleSendAlarmsToEmailTimer(bool on) override
        {
            if (on && m_road.atArming)
                *m_road.atArming = m_road.marks();
            real().ToggleSendAlarmsToEmailTimer(on);
        }

    private:
        AlarmForwarding &real() { return m_road.program->forwarding; }
        AlarmRoad &m_road;
    };

    QList<int> *atArming = nullptr;
    Arming arming{*this};
    std::unique_ptr<SiteManagerAssembly> program;
};

TEST_F(AlarmRoad, ACallingConsolesActiveAlarmsArriveAsOneMailAndAreMarked)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    load();
    saveMailServer(sink.port());
    EXPECT_FALSE(program->forwarding.sendAlarmsToEmailTimer.isActive()); // not before a call ended

    QList<int> atHangUp;
    callAndWait(&atHangUp);
    EXPECT_EQ(atHangUp, QList<int>({0, 0})); // stored unsent by the session
    // The step table of a type "3" console whose site has an e-mail pair: the alarm history too.
    EXPECT_EQ(requests().join(' ').toStdString(), "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000");
    EXPECT_EQ(program->controller->state.DialInSiteID, kSite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return marks() == QList<int>({1, 1}); }, 10000)) << marks().size();
    ASSERT_TRUE(messageIs(1, 0));
    ASSERT_TRUE(sink.waitForDeliveries(1, 10000));
    expectTheSitesMail(sink.deliveries().at(0));
    EXPECT_EQ(scalar("SELECT ErrorDescription FROM AuditTrail WHERE SiteID = ?", {kSite}).toString(), StringTable::text(2602));
    EXPECT_TRUE(program->dialIn->tcp.isListening());

    // The server down, the site calls again with a new alarm: the message waits; the server back
    // and the pending messages sent: once.
    const quint16 port = sink.port();
    ASSERT_TRUE(sink.stop());
    exec("DELETE FROM AuditTrail");
    answer({kHighWaterAgain, kHighWaterTank1, kLowProductTank2});
    callAndWait(&atHangUp);
    // The timer armed by the first call keeps running, so the new row may be pushed before the
    // second hang-up already; the earlier two are never offered again.
    ASSERT_EQ(atHangUp.size(), 3);
    EXPECT_EQ(atHangUp.mid(0, 2), QList<int>({1, 1}));
    ASSERT_TRUE(messageIs(0, 1));
    EXPECT_EQ(marks(), QList<int>({1, 1, 1}));
    SmtpSinkProcess again;
    ASSERT_TRUE(again.start({"--port", QString::number(port)})) << again.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmailEngine::object()->SendPendingMessages().value == 1; }, 10000));
    ASSERT_TRUE(messageIs(1, 1));
    ASSERT_TRUE(again.waitForDeliveries(1, 10000));
    EXPECT_EQ(again.deliveries().size(), 1);
    EXPECT_EQ(again.deliveries().at(0).content.count("High Water Alarm"), 1);
    EXPECT_TRUE(ended.isEmpty());
}

// The sender's database refuses the low-product alarm of a calling console (a rule of the
// database): the high-water alarm goes at once, the refused one keeps its 0 and is offered again
// by the timer the hang-up armed, at growing intervals up to one a minute, with one report in all
// (the sender's); once the database takes it, it is delivered. The timer's tick is made short and
// the clock moved on five seconds at each tick.
TEST_F(AlarmRoad, AnAlarmTheSenderKeepsRefusingIsOfferedLessOftenAndDeliveredOnceTaken)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    qputenv("QT_LOGGING_RULES", "ombrix.mailer.info=true");
    load();
    qunsetenv("QT_LOGGING_RULES");
    saveMailServer(sink.port());
    env().prompts.clear();
    ASSERT_TRUE(exec("CREATE TRIGGER refuse_low BEFORE INSERT ON NewAlarms WHEN NEW.AlarmType = '03' "
                     "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    const std::unique_ptr<void, void (*)(void *)> clockBack(this, [](void *) { Clock::reset(); });
    // The refused offers the sender logged, and the clock at each.
    const QString output = env().path("log/ombrix_eMS_output.txt");
    const auto refusals = [&] {
        QFile f(output);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("PUSH ALARM HAS FAILED - NONE OF THE")) : 0;
    };
    QList<qint64> offers;
    QTimer &timer = program->forwarding.sendAlarmsToEmailTimer;
    struct Hook {
        QMetaObject::Connection c;
        ~Hook() { QObject::disconnect(c); }
    } tick{QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        for (int n = refusals(); offers.size() < n;)
            offers << Clock::monotonicMsecs();
        if (!offers.isEmpty())
            Clock::advance(5000);
    })};

    QList<int> atHangUp;
    callAndWait(&atHangUp);
    timer.setInterval(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return marks() == QList<int>({1, 0}); }, 10000)) << marks().size();
    ASSERT_TRUE(sink.waitForDeliveries(1, 20000));
    EXPECT_EQ(sink.deliveries().at(0).content.count("High Water Alarm"), 1);
    EXPECT_EQ(sink.deliveries().at(0).content.count("Low Product Alarm"), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return offers.size() >= 6; }, 30000)) << offers.size();
    ASSERT_TRUE(exec("DROP TRIGGER refuse_low"));
    const qint64 least[] = {5000, 10000, 20000, 40000, 60000};
    for (int i = 0; i < 5; ++i) {
        const qint64 gap = offers.at(i + 1) - offers.at(i);
        EXPECT_GE(gap, least[i]) << i;
        EXPECT_LT(gap, least[i] + 5000 + 2000) << i; // the next tick after the wait
    }
    EXPECT_EQ(marks(), QList<int>({1, 0}));

    ASSERT_TRUE(QTest::qWaitFor([&] { return marks() == QList<int>({1, 1}); }, 20000));
    ASSERT_TRUE(sink.waitForDeliveries(2, 20000));
    EXPECT_EQ(sink.deliveries().at(1).content.count("Low Product Alarm"), 1);
    EXPECT_EQ(sink.deliveries().at(1).content.count("High Water Alarm"), 0);
    EXPECT_EQ(sink.deliveries().size(), 2);
    // One report: the sender's, in its error log; none of the site manager's.
    const QString logs = folderText(env().path("log"));
    QFile outputFile(output);
    ASSERT_TRUE(outputFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(logs.count("refused by the test") - QString::fromUtf8(outputFile.readAll()).count("refused by the test"), 1);
    EXPECT_EQ(logs.count("SendNewAlarmsToEmailEngine"), 0);
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join('\n').toStdString();
    EXPECT_TRUE(ended.isEmpty());
}

// The first steps' mail: the shipped sample site, its set-up collected (the overfill on tank 3 stored
// at that Connect and marked never to be sent), calls in with the replies of its call-in folder; its
// new high-water alarm on tank 1 reaches the mailbox, the overfill does not.
TEST_F(AlarmRoad, TheSampleSitesCallInMailsItsNewAlarm)
{
    fixtures = QDir(QCoreApplication::applicationDirPath()).filePath("sample-site/call-in");
    ASSERT_TRUE(QFile::exists(QDir(fixtures).filePath("i11100.reply"))) << fixtures.toStdString();
    const QStringList headers = {"FUEL CO", "STATION 1", "1 HARBOUR ROAD", "SPRINGFIELD"};
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Label] = 'Sample', [Header1] = ?, [Header2] = ?, [Header3] = ?, [Header4] = ?"
                     " WHERE [Site ID] = ?", {headers[0], headers[1], headers[2], headers[3], kSite}));
    const char *labels[] = {"UNLEADED", "SUPER", "DIESEL", "PREMIUM DIESEL"};
    for (int t = 1; t <= 2; ++t)
        ASSERT_TRUE(exec("UPDATE [Tank Setup Information] SET [Label] = ? WHERE [Site ID] = ? AND [Tank Number] = ?",
                         {labels[t - 1], kSite, t}));
    const qint64 tank3 = addTank(kSite, 3, labels[2]);
    addTank(kSite, 4, labels[3]);
    // The tanks changed behind the program's back: its key cache forgets them, as a set-up
    // collection has it do (an earlier test's call left site 21's keys loaded).
    ombrixdb::MarkNotLoaded(ombrixdb::KeyCache::Tank);
    using namespace MailerWorld;
    ASSERT_TRUE(addAlarmType({"02", "03"}, "High Water Alarm") && addAlarmType({"02", "04"}, "Overfill Alarm"));
    ASSERT_TRUE(addAlarmGroup("Tanks", {{"02", "04"}})); // with 02/03 already
    const qint64 overfill = addAlarm(kSite, tank3, QDateTime(QDate(2026, 12, 17), QTime(8, 0)), "02", "04", "2", "3");
    ASSERT_TRUE(exec("UPDATE [Alarm Data] SET [Sent To Email Engine] = ? WHERE [ID] = ?",
                     {int(SentToEmailEngine::kNever), overfill}));

    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    load();
    saveMailServer(sink.port());
    QList<int> atHangUp;
    callAndWait(&atHangUp);
    EXPECT_EQ(program->controller->state.DialInSiteID, kSite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return marks() == QList<int>({3, 1}); }, 20000))
        << rows("SELECT [ID], [Device ID], [Alarm Category], [Alarm Type], [Sent To Email Engine] FROM [Alarm Data]")
               .join(' ').toStdString();
    ASSERT_TRUE(messageIs(1, 0));
    ASSERT_TRUE(sink.waitForDeliveries(1, 20000));
    const QString mail = QString::fromUtf8(sink.deliveries().at(0).content);
    EXPECT_TRUE(mail.contains("Subject: Sample/FUEL CO  Tanks")) << mail.toStdString();
    for (const char *line : {"High Water Alarm", "17 Dec 2026 09:30:00", "Tank 1 UNLEADED", "STATION 1"})
        EXPECT_TRUE(mail.contains(line)) << line << "\n" << mail.toStdString();
    EXPECT_FALSE(mail.contains("Overfill")) << mail.toStdString();
    EXPECT_EQ(sink.deliveries().size(), 1);
}

// The site manager's report window, opened from its tree after a console called in with an alarm
// that lights its lamp, flashes its caption each second; once a call reports no such alarm it
// shows its normal caption again.
TEST_F(AlarmRoad, TheReportWindowFlashesWhileTheLastDialInReportedLampAlarms)
{
    const auto activeAlarms = [this](const QByteArray &records) {
        // Positions 18 to 97 of an i113 reply are not read; each record: category, sensor category, type, device, date.
        return ConsoleFixtures::writeReply(fixtures, "i11300", ReplyBuilder::computer("i11300", QByteArray(80, ' ') + records));
    };
    ASSERT_TRUE(activeAlarms("02" "00" "05" "01" "0512311000"));
    ASSERT_TRUE(exec("INSERT INTO [Group Setup Information] ([Group ID], [Label]) VALUES (17, 'Depots')"));
    ASSERT_NO_FATAL_FAILURE(load());
    QList<int> atHangUp;
    ASSERT_NO_FATAL_FAILURE(callAndWait(&atHangUp));

    frmSiteSelection &window = program->window;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (int i = 1; QTreeWidgetItem *n = window.nodeItem(i); ++i)
            if (n->data(0, Qt::UserRole).toString() == QStringLiteral("S%1").arg(kSite)) {
                window.trvSite->setCurrentItem(n);
                return window.cmdReports->isEnabled();
            }
        return false;
    }, 10000));
    window.cmdReports->click();
    QPointer<frmReports> reports;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<frmReports *>(w); r && r->isVisible())
            reports = r;
    ASSERT_NE(reports, nullptr);
    const QString caption = reports->windowTitle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports->captionInverted(); }, 3000));
    EXPECT_NE(reports->windowTitle(), caption);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports->captionInverted(); }, 3000));
    EXPECT_EQ(reports->windowTitle(), caption);

    // The next call reports no alarm (and leaves no current alarm to forward): the caption stays as it is.
    ASSERT_TRUE(activeAlarms({}));
    SimulatorProcess console(QStringLiteral("consolesim"));
    ASSERT_TRUE(callIn(console)) << console.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.process().state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(requests().join(' ').toStdString(), "i50301 i50302 i50303 i50304 i90200 i11300 S01000");
    QTest::qWait(2500);
    EXPECT_FALSE(reports->captionInverted());
    EXPECT_EQ(reports->windowTitle(), caption);
    reports->cmdClose->click();
    EXPECT_TRUE(ended.isEmpty());
}

// The real ombrix_s with TCP dial-in on, the mail server saved beforehand through the window in
// this process (the same settings), and the ombrix_eMS the site manager starts itself.
TEST_F(AlarmRoadWorld, TheSiteManagerForwardsACallingConsolesAlarmsToTheMailbox)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    connectSender();
    saveMailServer(sink.port());
    EmailEngine::Release();

    QProcess sm;
    QByteArray out;
    ASSERT_TRUE(startSiteManager(sm, env().processEnvironment(), &out)) << out.toStdString();
    SimulatorProcess console(QStringLiteral("consolesim"));
    ASSERT_TRUE(callIn(console)) << console.errorText().toStdString();
    EXPECT_TRUE(waitUntil([&] { return console.process().state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(console.process().exitCode(), 0);
    EXPECT_EQ(requests().value(requests().size() - 1), "S01000");
    ASSERT_TRUE(sink.waitForDeliveries(1, 30000));
    expectTheSitesMail(sink.deliveries().at(0));
    ASSERT_TRUE(waitUntil([&] { return marks() == QList<int>({1, 1}); }, 10000)) << marks().size();
    ASSERT_TRUE(messageIs(1, 0));
    EXPECT_EQ(scalar("SELECT ErrorDescription FROM AuditTrail WHERE SiteID = ?", {kSite}).toString(), StringTable::text(2602));

    ::kill(pid_t(sm.processId()), SIGTERM);
    ASSERT_TRUE(sm.waitForFinished(30000));
    EXPECT_EQ(sm.exitCode(), 0);
    EXPECT_EQ(sink.deliveries().size(), 1);
}
