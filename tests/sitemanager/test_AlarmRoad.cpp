// The road from stored alarms to the mailbox with the real parts: the site manager's controller
// and main window in this process, the ombrix_eMS its start-up work starts, the mail server saved
// through the send options window, the alarms stored by the real reply road (ombrix_replay), and
// smtpsink as the mail server. The hang-up of a dial-in call is the one step played here
// (`hangUp`); a console calling in over TCP can take its place.
#include "CompanionPrograms.h"
#include "EmailFixture.h"
#include "EmailForwarding.h"
#include "MailerWorld.h"
#include "SettingsStore.h"
#include "SiteManagerController.h"
#include "SiteManagerFakes.h"
#include "SmtpSinkProcess.h"
#include "StringTable.h"
#include "VornListener.h"
#include "frmLaunchStatus.h"
#include "frmSendOptions.h"
#include "frmSiteSelection.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include "OmbrixADODB.h"
#include <QPushButton>
#include <QTest>

using namespace SiteManagerFakes;

namespace {
constexpr qint32 kSite = 21;
}

class AlarmRoad : public EmailTest {
protected:
    void SetUp() override
    {
        EmailTest::SetUp();
        if (IsSkipped())
            return;
        CompanionPrograms::setWaitStepMillis(20);
        behave(installCorbel(env().base()), "Start", {});
        using namespace MailerWorld;
        ASSERT_TRUE(addGroup(17, 2) && addSite(kSite, 17, "Depot 21"));
        ASSERT_TRUE(addAlarmType({"02", "05"}, "High Water Alarm") && addAlarmType({"02", "03"}, "Low Product Alarm"));
        ASSERT_TRUE(addAlarmGroup("Tanks", {{"02", "05"}, {"02", "03"}}));
        ASSERT_TRUE(addEmailGroup("Ops", {{"ann@example.test", "Ann"}, {"bob@example.test", "Bob"}}));
        ASSERT_TRUE(pair('G', 17, "Tanks", "Ops"));
        for (int t = 1; t <= 2; ++t)
            addTank(kSite, t, t == 1 ? "Diesel" : "Super");
        SettingsStore::SaveSetting(SettingsStore::kApp, "Email", "NewAlarmsTimerDelaySecs", "1");
    }
    void TearDown() override
    {
        frmLaunchStatus::Unload();
        CompanionPrograms::setWaitStepMillis(1000);
        EmailTest::TearDown();
    }
    // What the end of a dial-in call from the site does for forwarding (its HangupDialInPort).
    void hangUp(qint32 site)
    {
        controller.state.DialInSiteID = site;
        seams.SetSendAlarmsToEmailTimerInterval(seams.GetNewAlarmsToEmailTimerValue());
        seams.ToggleSendAlarmsToEmailTimer(true);
    }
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
    void storeAlarms(const QString &replies)
    {
        QProcess p;
        p.setEnvironment(env().processEnvironment());
        p.start(binary("ombrix_replay"), {"--site", QString::number(kSite), "--mode", "1", replies});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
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

    VornListener wskVorn;
    frmSiteSelection window;
    AlarmForwarding forwarding;
    SiteManagerSeams seams = [this] {
        SiteManagerSeams s;
        forwarding.installSeams(s);
        return s;
    }();
    SiteManagerController controller{window, wskVorn, seams};
};

TEST_F(AlarmRoad, ActiveAlarmsOfTheCallingSiteArriveAsOneMailAndAreMarked)
{
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    forwarding.attach(controller.state);
    window.setController(&controller);
    controller.endProcess = [this](int code) { ended.append(code); };
    ASSERT_TRUE(window.Load()); // its first step starts the sender
    ASSERT_NE(EmailEngine::object(), nullptr);
    saveMailServer(sink.port());

    // The console's current alarm 02/05 of tank 1 repeats its history entry; 02/03 of tank 2 is
    // active; a cleared history entry (state 1).
    storeAlarms(QStringLiteral(OMBRIX_SOURCE_DIR "/tests/fixtures/decoders/history/alarms.bin"));
    ASSERT_EQ(marks(), QList<int>({0, 0, 0, 0}));
    EXPECT_FALSE(forwarding.sendAlarmsToEmailTimer.isActive()); // not before a call ended
    hangUp(kSite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !marks().contains(0); }, 10000));
    EXPECT_EQ(marks(), QList<int>({3, 1, 1, 3}));
    ASSERT_TRUE(messageIs(1, 0));
    ASSERT_TRUE(sink.waitForDeliveries(1, 10000));
    const SmtpSinkProcess::Delivery d = sink.deliveries().at(0);
    EXPECT_EQ(d.rcptTos, QStringList({"ann@example.test", "bob@example.test"}));
    EXPECT_EQ(d.mailFrom, "alarms@example.test");
    EXPECT_TRUE(d.content.contains("Subject: Depot 21/Main St 1  Tanks")) << d.content.toStdString();
    EXPECT_EQ(d.content.count("High Water Alarm"), 1);
    EXPECT_EQ(d.content.count("Low Product Alarm"), 1);
    EXPECT_TRUE(d.content.contains("Diesel") && d.content.contains("Super"));
    EXPECT_EQ(scalar("SELECT ErrorDescription FROM AuditTrail WHERE SiteID = ?", {kSite}).toString(), StringTable::text(2602));

    // The server down: the message waits; the server back and the pending messages sent: once.
    const quint16 port = sink.port();
    ASSERT_TRUE(sink.stop());
    exec("DELETE FROM AuditTrail");
    addAlarm(kSite, 1, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), "02", "05");
    ASSERT_TRUE(messageIs(0, 1));
    SmtpSinkProcess again;
    ASSERT_TRUE(again.start({"--port", QString::number(port)})) << again.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmailEngine::object()->SendPendingMessages().value == 1; }, 10000));
    ASSERT_TRUE(messageIs(1, 1));
    ASSERT_TRUE(again.waitForDeliveries(1, 10000));
    EXPECT_EQ(again.deliveries().size(), 1);
    EXPECT_TRUE(ended.isEmpty());
}
