// The send cycle with the sending window scripted: results, the failure rule, parked and deferred
// results, refusals, the cycle's re-read, limits, alarm lines and the retries timer.
#include "Clock.h"
#include "EmailProcessorAdapter.h"
#include "EmailSettings.h"
#include "SettingsStore.h"
#include "MessagePackaging.h"
#include "PackagerFixture.h"
#include "StringTable.h"
#include "frmEmailErrorsDialog.h"
#include "frmSenderView.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include "OmbrixADODB.h"
#include <QLabel>
#include <QSqlQuery>
#include <QTest>

namespace mp = modMessagePackager;
using namespace MailerWorld;

// Tests drive the cycle by hand. push stores alarms, packagingRun turns them into AuditTrail rows
// and starts sending, and the scripted transport keeps what it was handed in scripted->handed.
// Unless answerAtOnce is set, a message stays in flight until the test calls scripted->done with
// its id and a result code, so a test can change options, rows or locks between the hand-over and
// the result. Here MsgStatus 0 is pending, 1 sent and 2 failed for good.
class DispatchTest : public PackagerTest {
protected:
    // Leaves one message for site 12 already handed over and in flight, so a caller may report its
    // result straight away. Whatever must affect the first hand-over, such as scripted->refusals,
    // has to be set before this call.
    qint64 oneMessage(int alarmCount = 1)
    {
        standardWorld();
        push(alarms(12, 17, alarmCount, {"02", "05"}));
        packagingRun();
        return lastMsgId();
    }
};

TEST_F(DispatchTest, ResultsFollowTheTableAndTheFailureRule)
{
    const QString kUnknown = QStringLiteral("Outcome unknown: the mail server did not answer the end of the message. "
                                            "It may have been delivered; it is sent again, so it may arrive twice.");
    // A success sets status 1 and leaves the count alone. A failure with retries on adds one try
    // and stays pending while the new count is below MaxRetries: with 3, a count of 1 becomes 2
    // and stays at 0, while 2 becomes 3 and ends at 2. With retries off the first failure is final
    // and the count stays 0. The count also ends at 255: 254 becomes 255 and is final although
    // MaxRetries is 999.
    const struct {
        int code;
        const char *retries;
        const char *maxRetries;
        int tries;     // NumberOfTries before
        int status, triesAfter;
        QString text;
        const char *logText;
    } cases[] = {
        {0, "True", "3", 2, 1, 2, LoadResString(2602), "Successfully Sent"},
        {1, "True", "3", 0, 0, 1, LoadResString(2603), "Error On Recepient List"},
        {2, "True", "3", 1, 0, 2, LoadResString(2604), "Server Connection Error"},
        {2, "True", "3", 2, 2, 3, LoadResString(2604), "Server Connection Error"},
        {3, "True", "3", 0, 0, 1, LoadResString(2605), "Email Engine Has Been Stopped"},
        {4, "True", "3", 0, 0, 1, "554 no thanks", "ESMTP Email Error - 554 no thanks"},
        {9, "True", "3", 0, 0, 1, LoadResString(2605), "Unregistered Msg Result Description State"},
        {2, "False", "3", 0, 2, 0, LoadResString(2604), "Server Connection Error"},
        {2, "True", "999", 254, 2, 255, LoadResString(2604), "Server Connection Error"},
        // The server may have the message: the try counts under the failure rule like any other.
        {5, "True", "3", 0, 0, 1, kUnknown, "Outcome Unknown - No Reply To The End Of The Message"},
        {5, "False", "3", 0, 2, 0, kUnknown, "Outcome Unknown - No Reply To The End Of The Message"},
    };
    const qint64 id = oneMessage();
    // Code 4 takes its stored text from the transport's last error; the other codes in the table
    // ignore it and use fixed texts. Code 9 stands for a code outside the known ones: it stores
    // the same text as code 3 but has its own log line.
    scripted->lastError = "554 no thanks";
    for (const auto &c : cases) {
        setOption("MessageRetriesEnabled", c.retries);
        setOption("MaxRetries", c.maxRetries);
        // No WHERE clause is needed because the audit trail holds a single message. The update
        // removes the status and count that the case before left behind.
        ASSERT_TRUE(exec("UPDATE AuditTrail SET MsgStatus = 0, NumberOfTries = ?", {c.tries}));
        // The result of the previous case closed the cycle, so it is opened again by hand with
        // this message in flight before the next result is reported.
        mp::state().bSendCycleOpen = true;
        mp::sendCycle().inFlight = qint32(id);
        scripted->done(qint32(id), c.code);
        EXPECT_EQ(field(id, "MsgStatus").toInt(), c.status) << c.code << c.retries;
        EXPECT_EQ(field(id, "NumberOfTries").toInt(), c.triesAfter) << c.code << c.retries;
        EXPECT_EQ(field(id, "ErrorDescription").toString(), c.text) << c.code;
        EXPECT_TRUE(logLines().contains(QString("Result of Message#: %1 Error Code: %2 - %3").arg(id).arg(c.code).arg(c.logText)))
            << c.code;
    }
}

// With a limit of 3, the first two failures leave the message pending with counts 1 and 2, and the
// third makes it failed. A failure does not cause a resend within the same cycle: the cycle
// closes, and the next try needs a new start.
TEST_F(DispatchTest, AMessageThatKeepsFailingIsTriedMaxRetriesTimesWithANoticeEachTime)
{
    setOption("FailureNotification", "True");
    const qint64 id = oneMessage();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_EQ(scripted->handed.size(), attempt);
        // The dialog of the attempt before is deleted first, so that finding one after the result
        // proves this failure opened its own. On the first pass there may be none, and deleting a
        // null pointer does nothing.
        delete frmEmailErrorsDialog::current();
        scripted->done(qint32(id), 2);
        EXPECT_TRUE(frmEmailErrorsDialog::current()) << attempt;
        EXPECT_EQ(field(id, "NumberOfTries").toInt(), attempt);
        EXPECT_EQ(field(id, "MsgStatus").toInt(), attempt < 3 ? 0 : 2);
        EXPECT_FALSE(mp::state().bSendCycleOpen);
        // Starts the next cycle, which hands the message over again for the next pass. After the
        // third failure the call still returns OK but finds nothing pending, which is why the
        // number of hand-overs stays at 3 below the loop.
        EXPECT_EQ(api->SendPendingMessages(), retStat_OK);
        packagingRun();
    }
    EXPECT_EQ(scripted->handed.size(), 3);
    EXPECT_FALSE(mp::state().bSendCycleOpen);
}

// A result that arrives while a client holds the configuration lock is kept and only logged as
// interrupted; the row stays pending. ConfigRelease then handles the kept result before it
// returns, as the status is checked directly after it without running the event loop.
TEST_F(DispatchTest, AResultDuringAClientsLockWaitsForTheRelease)
{
    const qint64 id = oneMessage();
    ASSERT_EQ(api->ConfigLock(), retStat_OK);
    scripted->done(qint32(id), 0);
    EXPECT_EQ(logLines().last(), QString("MESSAGE PROCESSING INTERRUPTED while doing MsgID: %1 RetCode: 0").arg(id));
    EXPECT_EQ(field(id, "MsgStatus").toInt(), 0);
    ASSERT_EQ(api->ConfigRelease(), retStat_OK);
    EXPECT_EQ(field(id, "MsgStatus").toInt(), 1);
    const QStringList log = logLines();
    const int continues = log.indexOf("MESSAGE PROCESSING CONTINUES");
    // indexOf gives -1 when the line is absent, and -1 + 1 would make the next check look for the
    // result at index 0. The guard keeps that check meaningful: the result must be the line
    // directly after the one that announces the resumption.
    ASSERT_GE(continues, 0);
    EXPECT_EQ(log.indexOf(QString("Result of Message#: %1 Error Code: 0 - Successfully Sent").arg(id)), continues + 1);
}

// The sender holds its own lock while it packages. A result that comes in during that time must
// wait as well, but it is no interruption by a client and so is not logged as one.
TEST_F(DispatchTest, AResultDuringTheSendersOwnRunIsHandledWhenTheRunEnds)
{
    standardWorld();
    ASSERT_TRUE(addSite(13, 17, "Thirteen"));
    // Makes the transport report success from within the hand-over itself, while packagingRun is
    // still on the stack. The second site below gives a second message, so the test can see
    // whether the cycle goes on after the delayed result.
    scripted->answerAtOnce = 0;
    push(alarms(12, 17, 1, {"02", "05"}));
    push(alarms(13, 17, 1, {"02", "05"}));
    packagingRun();
    // The first message has been answered already, yet the second is not out: the result is still
    // waiting. Handling it inside the run would have sent the second message before packagingRun
    // returned.
    EXPECT_EQ(scripted->handed.size(), 1);
    EXPECT_FALSE(logLines().join('\n').contains("INTERRUPTED"));
    // qWaitFor runs the event loop, where the waiting result is handled and the second message
    // goes out. Both the cycle flag and the packager lock must be clear afterwards, or later runs
    // would be blocked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("AuditTrail", "MsgStatus = 1") == 2; }, 5000));
    EXPECT_EQ(scripted->handed.size(), 2);
    EXPECT_FALSE(mp::state().bSendCycleOpen);
    EXPECT_FALSE(mp::state().bPackagerLock);
}

// Two ways a message can fail before the transport accepts it: the transport refuses it, or its
// alarm lines cannot be loaded. Each is repeated a bounded number of times within one cycle and
// then costs a single try, however many offers or loads were made.
TEST_F(DispatchTest, RefusedOrUnloadableHandOversCountAsAFailedTry)
{
    // Refused every time: offered a bounded number of times, then one failed try; the cycle ends.
    scripted->refusals = 1000;
    const qint64 id = oneMessage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field(id, "NumberOfTries").toInt() == 1; }, 15000));
    // scripted->refusals drops by one with each refused offer, so the difference from its start
    // value is the number of offers. The start value has to be above kHandOverTries, or an offer
    // would be accepted before the limit is reached.
    EXPECT_EQ(1000 - scripted->refusals, mp::kHandOverTries);
    EXPECT_EQ(field(id, "ErrorDescription").toString(), LoadResString(2605));
    EXPECT_FALSE(mp::state().bSendCycleOpen);

    // A verbose text that does not exist: reported, tried again a few times, then a failed try.
    scripted->refusals = 0;
    ASSERT_TRUE(exec("UPDATE [Alarm Type Information] SET [Alarm Text Code] = 59999"));
    // Only prompts raised from here on are counted: each failed load reports once, so their number
    // equals kLoadTries, while NumberOfTries moves just from 1 to 2.
    const int before = env().prompts.size();
    EXPECT_EQ(api->SendPendingMessages(), retStat_OK);
    packagingRun();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field(id, "NumberOfTries").toInt() == 2; }, 5000));
    EXPECT_EQ(env().prompts.size() - before, mp::kLoadTries);
    EXPECT_TRUE(env().prompts.last().contains("mPackager_prepareMessageToPass"));
    // Holds for both halves so far: a refused offer is not recorded in handed, and a message whose
    // lines fail to load is never offered.
    EXPECT_TRUE(scripted->handed.isEmpty());

    // Verbose descriptions off: the text is not looked up and the message goes.
    setOption("AlarmVerboseDescriptionEnabled", "False");
    // Two tries are used up by now, which is still below the limit of 3, so the message is pending
    // and this start can pick it up once more.
    EXPECT_EQ(api->SendPendingMessages(), retStat_OK);
    packagingRun();
    ASSERT_EQ(scripted->handed.size(), 1);
    EXPECT_EQ(scripted->handed[0].alarms[0].AlarmVerboseDescription, "");
}

// The four alarms are for the same site and group and so end up in one message. The alarm type
// with no catalogue row gives no line, though its group lists it, which leaves three lines from
// four alarms.
TEST_F(DispatchTest, AlarmLinesFollowTheCatalogue)
{
    standardWorld();
    ASSERT_TRUE(exec("UPDATE [Device Type Information] SET [Device Text] = 'Console' WHERE [Device Type] = 30"));
    ASSERT_TRUE(addAlarmType({"02", "07"}, "Water", 2614));
    ASSERT_TRUE(addAlarmGroup("High", {{"02", "07"}, {"02", "95"}})); // 02/95 has no catalogue row
    push(alarms(12, 17, 1, {"02", "05"}, "30"));
    push(alarms(12, 17, 1, {"02", "07"}, "66"));
    push(alarms(12, 17, 1, {"02", "95"}, "2"));
    push(alarms(12, 17, 1, {"02", "05"}, "77"));
    packagingRun();
    ASSERT_EQ(scripted->handed.size(), 1);
    const QList<clsAlarmListInfo> lines = scripted->handed[0].alarms;
    // The alarms with device types 30, 66 and 77 remain. The last line must be the one for 77,
    // since its text is N/A, while the dropped alarm has device type 2 and would read Tank.
    ASSERT_EQ(lines.size(), 3);
    // Device type 30 is a special case: its type and id texts stay blank and the label comes from
    // the device type table. An unknown type gives N/A instead of a blank.
    EXPECT_EQ(lines[0].DeviceTypeText, "");
    EXPECT_EQ(lines[0].DeviceIDText, "");
    EXPECT_EQ(lines[0].DeviceLabelText, "Console");
    EXPECT_EQ(lines[0].AlarmVerboseDescription, "");
    EXPECT_EQ(lines[1].DeviceTypeText, "Line");
    EXPECT_EQ(lines[1].DeviceIDText, "1");
    EXPECT_EQ(lines[1].AlarmVerboseDescription, LoadResString(2614));
    EXPECT_EQ(lines[2].DeviceTypeText, "N/A");
    // Several codes share one name, as 6, 21 and 66 all give Line. Code 30 is known but
    // deliberately blank, unlike 1 and 64, which are unknown and give N/A, so the two outcomes
    // must stay distinct.
    const struct {
        qint16 code;
        const char *name;
    } names[] = {{2, "Tank"}, {3, "Liquid Sensor"}, {4, "Vapor Sensor"}, {5, "Input"}, {6, "Line"}, {21, "Line"},
                 {66, "Line"}, {7, "Groundwater Sensor"}, {8, "Type A Sensor"}, {12, "Type B Sensor"},
                 {13, "Universal Sensor"}, {26, "Wireless QEXD"}, {28, "Vantro Sensor"}, {30, ""}, {31, "Hose"},
                 {32, "VFM"}, {59, "Zorv Sensor"}, {63, "YKB Sensor"}, {65, "Pump"}, {1, "N/A"}, {64, "N/A"}};
    for (const auto &n : names)
        EXPECT_EQ(mp::mPackager_getDeviceTypeText(n.code), n.name) << n.code;
}

// Removing an entry while a cycle is open makes the cycle's list of messages stale. The next
// result must then cause a fresh read of the pending rows instead of moving on to a message that
// no longer exists.
TEST_F(DispatchTest, AClearedLogMidCycleIsReadAgainAndAnEmptiedServerFailsThePending)
{
    standardWorld();
    ASSERT_TRUE(addSite(13, 17, "Thirteen"));
    ASSERT_TRUE(addSite(14, 17, "Fourteen"));
    for (int site : {12, 13, 14})
        push(alarms(site, 17, 1, {"02", "05"}));
    packagingRun();
    ASSERT_EQ(scripted->handed.size(), 1);
    // Message ids are consecutive here, so first + 1 is the second message and first + 2 the
    // third.
    const qint32 first = scripted->handed[0].msgId;
    // The first fails with tries left; the second is cleared while the first is in flight.
    QString entry = QStringLiteral("<clearFunction><clearEntry>%1</clearEntry></clearFunction>").arg(first + 1);
    EXPECT_EQ(api->ClearSelectedEntry(entry), retStat_OK);
    scripted->done(first, 2);
    EXPECT_TRUE(logLines().contains("Audit Trail Has Been Altered While Still Processing Msgs"));
    ASSERT_EQ(scripted->handed.size(), 2);
    EXPECT_EQ(scripted->handed[1].msgId, first); // tried again at once
    // Clearing an entry also takes its alarm rows along, leaving none without a message.
    EXPECT_EQ(count("AuditTrail_Alarms", "MsgID = ?", {first + 1}), 0);

    // With no server name nothing can be sent, so the next result ends the cycle and fails the
    // pending messages. That covers the first and the third, hence the count of 2, and the first
    // fails although it still has a try left. No further hand-over takes place.
    setOption("ServerName", "");
    scripted->done(first, 2);
    EXPECT_FALSE(mp::state().bSendCycleOpen);
    EXPECT_EQ(count("AuditTrail", "MsgStatus = 2 AND ErrorDescription = ?", {LoadResString(2606)}), 2);
    EXPECT_EQ(scripted->handed.size(), 2);
}

// Each message is handed its own alarms and recipients, read ahead while the one before is in
// flight, and read again when the options changed meanwhile.
TEST_F(DispatchTest, EachMessageIsHandedItsOwnLinesWhetherReadAheadOrNot)
{
    standardWorld();
    ASSERT_TRUE(addSite(13, 17, "Thirteen"));
    ASSERT_TRUE(addSite(14, 17, "Fourteen"));
    ASSERT_TRUE(exec("UPDATE [Alarm Type Information] SET [Alarm Text Code] = 2614"));
    setOption("AlarmVerboseDescriptionEnabled", "True");
    for (int i = 0; i < 3; ++i)
        push(alarms(12 + i, 17, i + 1, {"02", "05"}));
    packagingRun();
    ASSERT_EQ(scripted->handed.size(), 1);
    // The end of the message goes out, as a transport marks it: the next one is read ahead meanwhile.
    ASSERT_TRUE(mp::mPackager_dataEndWriting(scripted->handed[0].msgId));
    // Lets the event loop run so the second message can be read ahead while the verbose option is
    // still on. Switching the option off afterwards makes those lines outdated; if they were used
    // as they are, the second message would carry the verbose text.
    QTest::qWait(20);
    setOption("AlarmVerboseDescriptionEnabled", "False");
    scripted->done(scripted->handed[0].msgId, 0);
    ASSERT_EQ(scripted->handed.size(), 2);
    ASSERT_TRUE(mp::mPackager_dataEndWriting(scripted->handed[1].msgId));
    QTest::qWait(20);
    scripted->done(scripted->handed[1].msgId, 0);
    ASSERT_EQ(scripted->handed.size(), 3);
    const QHash<QString, int> linesOf{{"Site Twelve", 1}, {"Thirteen", 2}, {"Fourteen", 3}};
    QSet<qint32> ids;
    for (int i = 0; i < 3; ++i) {
        const auto &h = scripted->handed[i];
        ids << h.msgId;
        // value() returns 0 for an unknown label, so the label is checked first to make a wrong
        // site show up as such and not as a wrong count.
        ASSERT_TRUE(linesOf.contains(h.header.SiteLabel)) << h.header.SiteLabel.toStdString();
        EXPECT_EQ(h.alarms.size(), linesOf.value(h.header.SiteLabel)) << i;
        EXPECT_EQ(count("AuditTrail_Alarms", "MsgID = ?", {h.msgId}), h.alarms.size()) << i;
        EXPECT_EQ(count("AuditTrail_Recepients", "MsgID = ?", {h.msgId}), h.recipients.size()) << i;
        // Only the first message was handed over before the option was switched off, so it alone
        // keeps the verbose text; the two later ones must have an empty one.
        for (const clsAlarmListInfo &a : h.alarms)
            EXPECT_EQ(a.AlarmVerboseDescription, i == 0 ? LoadResString(2614) : QString()) << i;
    }
    // Three different ids prove that no message was handed over twice in place of another.
    EXPECT_EQ(ids.size(), 3);
    scripted->done(scripted->handed[2].msgId, 0);
    EXPECT_EQ(count("AuditTrail", "MsgStatus = 1"), 3);
}

// Whatever form a stored alarm time has, its line carries the time the database driver reads from
// it: for the second message read at its turn, for the third read ahead.
TEST_F(DispatchTest, AlarmTimesReachTheLinesAsTheDriverReadsThem)
{
    const QStringList forms{"2026-12-18 07:05:09", "2026-12-18T07:05:09", "2026-12-18 07:05:09.250",
                            "2026-12-18", "2026-02-30 07:05:09", "2026-12-18 25:05:09", ""};
    standardWorld();
    ASSERT_TRUE(addSite(13, 17, "Thirteen"));
    ASSERT_TRUE(addSite(14, 17, "Fourteen"));
    push(alarms(12, 17, 1, {"02", "05"}));
    for (int site : {13, 14})
        push(alarms(site, 17, int(forms.size()), {"02", "05"}));
    packagingRun();
    // Only the first message has been loaded at this point. The stored times of the second and
    // third can therefore still be changed before their lines are read.
    ASSERT_EQ(scripted->handed.size(), 1);
    // Returns the first column of a query, or an empty list if the query fails; the size checks
    // after the calls catch that.
    const auto column = [](const QString &sql) {
        QList<QVariant> values;
        QSqlQuery q(OmbrixADODB::MainConnection());
        if (q.exec(sql))
            while (q.next())
                values << q.value(0);
        return values;
    };
    const QList<QVariant> messages = column("SELECT MsgID FROM AuditTrail ORDER BY MsgID");
    ASSERT_EQ(messages.size(), 3);
    // The expected times are read back through the driver and not written out by hand, so a form
    // the driver cannot read is compared with whatever the driver makes of it.
    QHash<qint64, QList<QDateTime>> expected;
    for (int m = 1; m <= 2; ++m) {
        const qint64 msgId = messages[m].toLongLong();
        const QList<QVariant> rows =
            column(QStringLiteral("SELECT ID FROM AuditTrail_Alarms WHERE MsgID = %1 ORDER BY ID").arg(msgId));
        ASSERT_EQ(rows.size(), forms.size());
        // Rows are taken in ID order, so row i gets form i and a mismatch can be reported with its
        // form. The empty form is stored as NULL, not as an empty text.
        for (int i = 0; i < rows.size(); ++i)
            ASSERT_TRUE(exec("UPDATE AuditTrail_Alarms SET AlarmActiveTime = ? WHERE ID = ?",
                             {forms[i].isEmpty() ? QVariant() : QVariant(forms[i]), rows[i]}));
        for (const QVariant &t :
             column(QStringLiteral("SELECT AlarmActiveTime FROM AuditTrail_Alarms WHERE MsgID = %1 ORDER BY ID").arg(msgId)))
            expected[msgId] << t.toDateTime();
        // Pins the first form to a real time. Without it, a conversion that failed for every form
        // would still agree with itself below.
        EXPECT_EQ(expected[msgId].value(0), QDateTime(QDate(2026, 12, 18), QTime(7, 5, 9)));
    }
    // The end of the first message was not marked, so nothing was read ahead and the second is
    // loaded only now.
    scripted->done(scripted->handed[0].msgId, 0); // the second is read now
    ASSERT_EQ(scripted->handed.size(), 2);
    ASSERT_TRUE(mp::mPackager_dataEndWriting(scripted->handed[1].msgId)); // the third is read ahead
    QTest::qWait(20);
    scripted->done(scripted->handed[1].msgId, 0);
    ASSERT_EQ(scripted->handed.size(), 3);
    // Starts at 1 because the first message was loaded before the times were changed.
    for (int m = 1; m <= 2; ++m) {
        SCOPED_TRACE(m == 1 ? "read at its turn" : "read ahead");
        ASSERT_EQ(scripted->handed[m].msgId, messages[m].toLongLong());
        const QList<clsAlarmListInfo> lines = scripted->handed[m].alarms;
        const QList<QDateTime> times = expected.value(messages[m].toLongLong());
        ASSERT_EQ(lines.size(), times.size());
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].AlarmActiveTime, times[i]) << forms[i].toStdString();
    }
}

// Trimming happens when the cycle closes and goes by final status. The ids are consecutive: the
// sent message has id and the inserted ones id + 1 to id + 502, so keeping the newest 500 removes
// id, id + 1 and id + 2.
TEST_F(DispatchTest, TheCycleEndKeepsThe500NewestOfEachFinalStatus)
{
    const qint64 id = oneMessage();
    for (int i = 0; i < 502; ++i)
        ASSERT_TRUE(exec("INSERT INTO AuditTrail (MsgStatus, ErrorDescription) VALUES (1, 'old')"));
    // The smallest id is the in-flight message, so this gives an alarm row to id + 1. That row
    // shows that trimming removes the alarm rows of each trimmed message, not just those of the
    // one just sent.
    ASSERT_TRUE(exec("INSERT INTO AuditTrail_Alarms (MsgID) SELECT MIN(MsgID) + 1 FROM AuditTrail"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(exec("INSERT INTO AuditTrail (MsgStatus) VALUES (0)"));
    ASSERT_TRUE(exec("UPDATE AuditTrail SET MsgStatus = 0 WHERE MsgID = ?", {id}));
    scripted->done(qint32(id), 0);
    EXPECT_FALSE(mp::state().bSendCycleOpen);
    // 503 successful: the three oldest go with their alarm rows; pending ones are never trimmed.
    EXPECT_EQ(count("AuditTrail", "MsgStatus = 1"), 500);
    // The two sides of the boundary: id + 2 is the newest one removed and id + 3 the oldest one
    // kept.
    EXPECT_EQ(count("AuditTrail", "MsgStatus = 1 AND MsgID <= ?", {id + 2}), 0);
    EXPECT_EQ(count("AuditTrail", "MsgID = ?", {id + 3}), 1);
    EXPECT_EQ(count("AuditTrail_Alarms", "MsgID IN (?, ?)", {id, id + 1}), 0);
    // The three pending rows were added after the cycle had started. It closes without sending
    // them, and they wait for a later start.
    EXPECT_EQ(count("AuditTrail", "MsgStatus = 0"), 3);
}

// Each timer tick counts as one minute, and sending starts when the count reaches RetryInterval.
// With 5, minutes 1 to 4 give no start, minute 5 the first and minute 10 the second, which is what
// minute / 5 yields.
TEST_F(DispatchTest, TheRetriesTimerStartsSendingEveryRetryIntervalMinutes)
{
    setOption("RetryInterval", "5");
    Clock::set(QDateTime(QDate(2024, 5, 6), QTime(10, 0, 0)));
    const auto retryLines = [&] { return logLines().filter("Retrying Automatic Timer.... Time: ").size(); };
    for (int minute = 1; minute <= 10; ++minute) {
        Clock::advance(60000);
        mp::retriesTimerTick();
        EXPECT_EQ(retryLines(), minute / 5) << minute;
    }
    EXPECT_EQ(logLines().filter("SENDING PENDING MESSAGES AUTOMATICALLY Successful").size(), 2);
    EXPECT_FALSE(modUtilities::senderView()->lblTime->text().isEmpty());
    modUtilities::senderView()->newAlarmTimer.stop();

    // A new interval keeps the count running; an open cycle refuses the start.
    for (int minute = 0; minute < 3; ++minute)
        mp::retriesTimerTick();
    setOption("RetryInterval", "4");
    mp::state().bSendCycleOpen = true;
    mp::retriesTimerTick();
    // The retry line is written even when the start is then refused because a cycle is open.
    EXPECT_EQ(retryLines(), 3);
    EXPECT_EQ(logLines().last(), "UNABLE TO SEND PENDING MESSAGES AUTOMATICALLY DUE TO EITHER EMAIL DISABLED BY THE "
                                 "USER OR MessageSendProcess In PROGRESS");
    mp::state().bSendCycleOpen = false;

    // Retries off: the timer stops and the count starts again.
    setOption("MessageRetriesEnabled", "False");
    EXPECT_FALSE(modUtilities::senderView()->retriesTimer.isActive());
    EXPECT_EQ(mp::retriesState().nRetriesTicks, 0);
    // One tick every 60000 ms is what makes RetryInterval a number of minutes; the timer for new
    // alarms ticks once a second.
    EXPECT_EQ(modUtilities::senderView()->retriesTimer.interval(), 60000);
    EXPECT_EQ(modUtilities::senderView()->newAlarmTimer.interval(), 1000);
    // The clock is shared by the whole test program, so the scripted time must not stay in force
    // for later tests.
    Clock::reset();
}

// The transport checks the server's certificate against the CA file the "Email" settings name
// (none: the system's store); the check itself is never switched off.
TEST_F(DispatchTest, TransportTakesItsCertificateAuthoritiesFromTheSettings)
{
    EXPECT_TRUE(EmailProcessorAdapter::settingsFromOptions().CaFile.isEmpty());
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, EmailSettings::kSection, QStringLiteral("CaFile"),
                                           QStringLiteral("/etc/ombrix/ca.pem")));
    EXPECT_EQ(EmailProcessorAdapter::settingsFromOptions().CaFile, QStringLiteral("/etc/ombrix/ca.pem"));
}
