// The audit trail window driven through its controls on the messages the real ombrix_eMS wrote,
// its requests going to that sender and its mail to smtpsink.
#include "EmailFixture.h"
#include "EmailSettings.h"
#include "MailerWorld.h"
#include "OmbrixADODB.h"
#include "SmtpSinkProcess.h"
#include "StringTable.h"
#include "frmAuditTrail.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>

namespace {
constexpr int kCancel = 2, kYes = 6;

quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort(); // nobody listens once it is closed
}

QStringList column(const QTreeWidget *list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}
}

// Site 21 "Depot 21" of group 17, whose pair mails its tank alarms to three members of "Ops";
// the mail server first at a port where nobody listens, so a message stays pending after its
// first try.
class AuditTrail : public EmailTest {
protected:
    void SetUp() override
    {
        EmailTest::SetUp();
        if (IsSkipped())
            return;
        using namespace MailerWorld;
        ASSERT_TRUE(addGroup(17, 2) && addSite(21, 17, "Depot 21"));
        ASSERT_TRUE(addAlarmType({"02", "05"}, "High Water Alarm") && addAlarmGroup("Tanks", {{"02", "05"}}));
        ASSERT_TRUE(addEmailGroup("Ops", {{"ann@example.test", "Ann"}, {"bob@example.test", "Bob"},
                                          {"cy@example.test", "Cy"}}));
        ASSERT_TRUE(pair('G', 17, "Tanks", "Ops"));
        mailServer(closedPort());
        connectSender();
    }
    void TearDown() override
    {
        window.reset();
        EmailTest::TearDown();
    }
    void mailServer(quint16 port)
    {
        EmailSettings s;
        s.ServerName = "127.0.0.1";
        s.PortNumber = QString::number(port);
        s.ReplyToEmailAddress = "alarms@example.test";
        s.FailureNotification = "False";
        s.MaxRetries = "5";
        s.RetryInterval = "60";
        ASSERT_TRUE(s.Save());
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").sync();
    }
    // An alarm of site 21 handed to the sender; its message tried once and left pending.
    void pendingMessage()
    {
        const int before = count("AuditTrail");
        ASSERT_EQ(EmailEngine::object()->PushAlarm(MailerWorld::document(MailerWorld::alarms(21, 17, 1, {"02", "05"}))).value,
                  EmailEngine::EmailRetStatOK());
        ASSERT_TRUE(QTest::qWaitFor([&] { return count("AuditTrail", "NumberOfTries >= 1") > before; }, 20000));
        ASSERT_EQ(count("AuditTrail", "MsgStatus = 0"), 1); // the tests start with an empty trail
    }
    void message(int status, const QString &emailGroup)
    {
        exec("INSERT INTO AuditTrail (MsgStatus, MsgTimeStamp, NumberOfTries, ErrorDescription, SiteID, SiteLabel, "
             "AlarmGroup, Header1, Header2, EmailGroup) VALUES (?, '2024-05-06 07:08:00', 1, '', 21, 'Depot 21', "
             "'Tanks', 'Main St 1', 'Springfield', ?)", {status, emailGroup});
    }
    QList<qint64> ids(const QString &where)
    {
        QList<qint64> out;
        QSqlQuery q(OmbrixADODB::MainConnection());
        q.exec("SELECT MsgID FROM AuditTrail" + where + " ORDER BY MsgID");
        while (q.next())
            out << q.value(0).toLongLong();
        return out;
    }
    frmAuditTrail &open(ISenderApi *engine = nullptr)
    {
        window = std::make_unique<frmAuditTrail>(nullptr, engine);
        window->show();
        return *window;
    }
    void answerYesCancelling(bool cancelLock)
    {
        env().answer = [cancelLock](const QString &prompt, int) {
            return prompt == StringTable::text(2598) ? (cancelLock ? kCancel : 1) : kYes;
        };
    }
    QPoint rowCentre(int row)
    {
        return window->lvwAuditTrail->visualItemRect(window->lvwAuditTrail->topLevelItem(row)).center();
    }
    std::unique_ptr<frmAuditTrail> window;
};

// The four selections with their statements, the columns (a status outside 0-2 empty), the
// window's connection refusing changes, and Clear This Log on the Pending selection: cancelled
// at the lock prompt nothing goes; confirmed, the sender clears the pending messages only.
TEST_F(AuditTrail, ListsSelectionsAndClearsThePendingLog)
{
    pendingMessage();
    message(1, "Sent");
    message(2, "Broken");
    message(7, "Odd");
    frmAuditTrail &w = open();
    EXPECT_EQ(w.lblTitle->text(), StringTable::text(2539) + " " + StringTable::text(2540));
    EXPECT_EQ(column(w.lvwAuditTrail, 0), QStringList({"Ops", "Sent", "Broken", "Odd"}));
    EXPECT_EQ(column(w.lvwAuditTrail, 5), QStringList({"Pending", "Success", "Fail", ""}));
    const QTreeWidgetItem *sent = w.lvwAuditTrail->topLevelItem(0);
    EXPECT_EQ(sent->text(2), "1");
    EXPECT_EQ(sent->text(4), "Tanks");
    EXPECT_EQ(sent->text(6), "Depot 21");
    EXPECT_EQ(sent->text(7), "Main St 1 Springfield");
    EXPECT_FALSE(sent->text(1).isEmpty());
    EXPECT_TRUE(w.cmdClearThisLog->isEnabled() && w.cmdSendPending->isEnabled());
    EXPECT_FALSE(w.cmdRemoveEntry->isEnabled());
    EXPECT_FALSE(QSqlQuery(w.log().connection()).exec("DELETE FROM AuditTrail"));
    EXPECT_EQ(count("AuditTrail"), 4);

    struct Case {
        QPushButton *button;
        int caption;
        QString where;
        bool sendPending;
    };
    const QList<Case> cases = {{w.cmdSuccessful, 2545, " WHERE MsgStatus = 1", false},
                               {w.cmdFailed, 2542, " WHERE MsgStatus = 2", false},
                               {w.cmdPending, 506, " WHERE MsgStatus = 0", true},
                               {w.cmdAll, 2540, "", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        c.button->click();
        EXPECT_EQ(w.lblTitle->text(), StringTable::text(2539) + " " + StringTable::text(c.caption));
        EXPECT_EQ(w.msgIdList(), ids(c.where));
        EXPECT_EQ(w.lvwAuditTrail->topLevelItemCount(), w.listedCount());
        EXPECT_EQ(w.cmdSendPending->isEnabled(), c.sendPending);
    }

    w.cmdPending->click();
    ASSERT_EQ(w.currentLog(), AuditTrailLog::Pending);
    ASSERT_EQ(EmailEngine::object()->ConfigLock().value, EmailEngine::EmailRetStatOK());
    answerYesCancelling(true);
    w.cmdClearThisLog->click();
    EXPECT_EQ(count("AuditTrail"), 4);
    EXPECT_EQ(w.listedCount(), 1);
    ASSERT_EQ(EmailEngine::object()->ConfigRelease().value, EmailEngine::EmailRetStatOK());

    answerYesCancelling(false);
    env().prompts.clear();
    w.cmdClearThisLog->click();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(2554)});
    EXPECT_EQ(ids(""), ids(" WHERE MsgStatus <> 0"));
    EXPECT_EQ(count("AuditTrail"), 3);
    EXPECT_EQ(w.lvwAuditTrail->topLevelItemCount(), 0);
    EXPECT_FALSE(w.cmdClearThisLog->isEnabled() || w.cmdSendPending->isEnabled() || w.cmdRemoveEntry->isEnabled());
}

// Send Pending once the mail server is smtpsink: the message is delivered to its three
// recipients, who pop up on a right click; Remove Entry has the sender remove it.
TEST_F(AuditTrail, SendsPendingShowsRecipientsAndRemovesAnEntry)
{
    pendingMessage();
    SmtpSinkProcess sink;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    mailServer(sink.port());
    frmAuditTrail &w = open();
    w.cmdPending->click();
    ASSERT_EQ(w.listedCount(), 1);
    ASSERT_TRUE(w.cmdSendPending->isEnabled());
    env().prompts.clear();
    w.cmdSendPending->click();
    ASSERT_TRUE(sink.waitForDeliveries(1, 20000));
    QStringList to = sink.deliveries().first().rcptTos;
    to.sort();
    EXPECT_EQ(to, QStringList({"ann@example.test", "bob@example.test", "cy@example.test"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("AuditTrail", "MsgStatus = 1") == 1; }, 10000));
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join('\n').toStdString();

    w.cmdAll->click();
    ASSERT_EQ(column(w.lvwAuditTrail, 5), QStringList{"Success"});
    QTest::mouseClick(w.lvwAuditTrail->viewport(), Qt::RightButton, {}, rowCentre(0));
    ASSERT_TRUE(w.mnuEmailRecipients->isVisible());
    QStringList shown;
    for (QAction *a : w.mnuItem)
        shown << a->text();
    shown.sort();
    EXPECT_EQ(shown, to);
    w.mnuEmailRecipients->hide();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.mnuItem.size(), 1);
    EXPECT_TRUE(w.mnuItem.first()->text().isEmpty());

    // A right click on empty space clears the selection; a left click selects without a pop-up.
    QTest::mouseClick(w.lvwAuditTrail->viewport(), Qt::RightButton, {}, QPoint(5, w.lvwAuditTrail->viewport()->height() - 5));
    EXPECT_EQ(w.lvwAuditTrail->currentItem(), nullptr);
    EXPECT_FALSE(w.mnuEmailRecipients->isVisible());
    QTest::mouseClick(w.lvwAuditTrail->viewport(), Qt::LeftButton, {}, rowCentre(0));
    EXPECT_FALSE(w.mnuEmailRecipients->isVisible());
    ASSERT_TRUE(w.cmdRemoveEntry->isEnabled());

    answerYesCancelling(false);
    w.cmdRemoveEntry->click();
    EXPECT_EQ(count("AuditTrail"), 0);
    EXPECT_EQ(w.lvwAuditTrail->topLevelItemCount(), 0);
    EXPECT_FALSE(w.cmdRemoveEntry->isEnabled());
}

// A removal the sender reports done but that never shows in the list: Remove Entry waits its
// bounded time, asked with the message's id, and the row stays listed.
TEST_F(AuditTrail, RemoveEntryWaitsABoundedTime)
{
    message(2, "Broken");
    ScriptedSender sender;
    frmAuditTrail &w = open(&sender);
    w.removeWaitMs = 200;
    ASSERT_EQ(w.listedCount(), 1);
    QTest::mouseClick(w.lvwAuditTrail->viewport(), Qt::LeftButton, {}, rowCentre(0));
    answerYesCancelling(false);
    QString asked;
    sender.answer = [&asked](const QString &method, const QString &xml) {
        if (method == "ClearSelectedEntry")
            asked = xml;
        return ISenderApi::Answer{false, 1, {}};
    };
    QElapsedTimer t;
    t.start();
    w.cmdRemoveEntry->click();
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(asked.contains(">" + QString::number(w.msgIdList().value(0)) + "<")) << asked.toStdString();
    EXPECT_EQ(w.listedCount(), 1);
    EXPECT_TRUE(w.cmdRemoveEntry->isEnabled());
}

// Each request that the sender refuses shows its own text while the lock is held, then the lock
// is released and the list stays; with the lock prompt cancelled nothing is asked or released.
TEST_F(AuditTrail, RefusedAndCancelledRequestsLeaveTheList)
{
    message(0, "Waiting");
    ScriptedSender sender;
    frmAuditTrail &w = open(&sender);
    w.removeWaitMs = 200;
    struct Case {
        QPushButton *button;
        QString method;
        int text;
    };
    const QList<Case> cases = {{w.cmdClearThisLog, "ClearCurrentLog", 2592},
                               {w.cmdSendPending, "SendPendingMessages", 2593},
                               {w.cmdRemoveEntry, "ClearSelectedEntry", 2594}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method.toStdString());
        QTest::mouseClick(w.lvwAuditTrail->viewport(), Qt::LeftButton, {}, rowCentre(0));
        sender.answer = [&c](const QString &method, const QString &) {
            return ISenderApi::Answer{false, method == c.method ? 0 : 1, {}};
        };
        answerYesCancelling(false);
        sender.calls.clear();
        env().prompts.clear();
        c.button->click();
        EXPECT_TRUE(env().prompts.contains(StringTable::text(c.text))) << env().prompts.join('\n').toStdString();
        const int asked = sender.calls.indexOf(c.method);
        ASSERT_GE(asked, 1);
        EXPECT_EQ(sender.calls.value(asked + 1), "ConfigRelease");
        EXPECT_EQ(w.listedCount(), 1);
        EXPECT_EQ(w.lvwAuditTrail->topLevelItemCount(), 1);

        sender.answer = [](const QString &method, const QString &) {
            return ISenderApi::Answer{false, method == "ConfigLock" ? 0 : 1, {}};
        };
        answerYesCancelling(true);
        sender.calls.clear();
        c.button->click();
        EXPECT_FALSE(sender.calls.contains(c.method));
        EXPECT_FALSE(sender.calls.contains("ConfigRelease"));
    }
    EXPECT_EQ(count("AuditTrail"), 1);
}
