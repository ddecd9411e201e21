// The packaging run on the real database: matching, message fields, recipients, the ancestor walk
// and the run as one unit.
#include "MessagePackaging.h"
#include "PackagerFixture.h"
#include "StringTable.h"
#include "frmSenderView.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include <QPlainTextEdit>
#include <QTest>

namespace mp = modMessagePackager;
using namespace MailerWorld;

// Site 12 has no pair of its own here: it takes High with Ops from a group it lies under. Three
// alarms are pushed. The two of type 02/05 match High and become two lines of a single message.
// The one of type 02/06 matches no alarm group and leaves no line, yet it must not stay behind in
// NewAlarms either.
TEST_F(PackagerTest, AlarmsOfASiteBelowAPairedGroupBecomeOneMessage)
{
    standardWorld();
    push(alarms(12, 17, 2, {"02", "05"}));
    ASSERT_TRUE(addAlarmType({"02", "06"}, "Low"));
    push(alarms(12, 17, 1, {"02", "06"})); // in no alarm group
    packagingRun();

    ASSERT_EQ(count("AuditTrail"), 1);
    const qint64 id = lastMsgId();
    EXPECT_EQ(field(id, "MsgStatus").toInt(), 0);
    EXPECT_EQ(field(id, "NumberOfTries").toInt(), 0);
    EXPECT_EQ(field(id, "ErrorDescription").toString(), LoadResString(2601));
    EXPECT_EQ(field(id, "SiteID").toInt(), 12);
    EXPECT_EQ(field(id, "SiteLabel").toString(), "Site Twelve");
    EXPECT_EQ(field(id, "AlarmGroup").toString(), "High");
    EXPECT_EQ(field(id, "EmailGroup").toString(), "Ops");
    EXPECT_EQ(field(id, "Header1").toString(), "Main St 1");
    // An unused header is stored as a single blank, so a comparison with an empty text would not
    // match.
    EXPECT_EQ(field(id, "Header3").toString(), " ");
    EXPECT_EQ(field(id, "Header4").toString(), " ");
    EXPECT_TRUE(field(id, "MsgTimeStamp").toDateTime().isValid());
    EXPECT_EQ(count("AuditTrail_Alarms", "MsgID = ?", {id}), 2);
    EXPECT_EQ(count("AuditTrail_Alarms", "MsgID = ? AND DeviceType = 2 AND DeviceID = 2 AND AlarmText = 'alarm 2'", {id}), 1);
    EXPECT_EQ(count("AuditTrail_Recepients", "MsgID = ?", {id}), 2);
    EXPECT_EQ(count("NewAlarms"), 0);
    // One row for each group from the site's own up to the root, because a pair on any of them
    // counts for the site.
    EXPECT_EQ(count("Temp_SiteAncestorGroupIdTable", "SiteID = 12"), 3); // 2, 5, 17
    const QStringList log = logLines();
    EXPECT_TRUE(log.contains("NewAlarms RecordCount: 2"));
    EXPECT_TRUE(log.contains("ALL NEW ALARMS HAVE BEEN DELETED"));
    // The run switches its own timer off once the table is empty; the test for the configuration
    // lock shows the case where it stays on.
    EXPECT_FALSE(modUtilities::senderView()->newAlarmTimer.isActive());

    // The cycle started at once: the message is in flight with its lines and recipients.
    ASSERT_EQ(scripted->handed.size(), 1);
    const ScriptedProcessor::Handed &h = scripted->handed[0];
    EXPECT_EQ(h.msgId, id);
    EXPECT_EQ(h.header.SiteLabel, "Site Twelve");
    EXPECT_EQ(h.groups.alarmGroup, "High");
    EXPECT_EQ(h.groups.emailGroup, "Ops");
    ASSERT_EQ(h.recipients.size(), 2);
    EXPECT_EQ(h.recipients[0].EmailAddress, "ann@example.test");
    ASSERT_EQ(h.alarms.size(), 2);
    EXPECT_EQ(h.alarms[0].AlarmTypeText, "Overfill");
    EXPECT_EQ(h.alarms[0].DeviceTypeText, "Tank");
    EXPECT_EQ(h.alarms[0].DeviceIDText, "1");
    EXPECT_EQ(h.alarms[0].DeviceLabelText, "Device 1");
    EXPECT_EQ(h.alarms[0].AlarmActiveTime, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 0)));
    // Nothing has called done() for the message yet, so the cycle has to be open still.
    EXPECT_TRUE(mp::state().bSendCycleOpen);
}

// Messages are keyed by site, alarm group and e-mail group. A pair found twice for one site adds
// its alarm lines again to the same message instead of making a second message.
TEST_F(PackagerTest, PairsMakeOneMessagePerAlarmGroupAndEmailGroup)
{
    // Site 12 in group 17 (under 5); site 30 directly in the root group.
    standardWorld();
    ASSERT_TRUE(addSite(30, 2, "Root Site", ""));
    ASSERT_TRUE(addEmailGroup("Night", {}));
    ASSERT_TRUE(addEmailGroup("Day", {{"dan@example.test", "Dan"}}));
    ASSERT_TRUE(pair('S', 12, "High", "Night"));  // a second e-mail group for site 12
    ASSERT_TRUE(pair('S', 12, "High", "Ops"));    // the same pair again, on the site
    ASSERT_TRUE(pair('G', 2, "High", "Day"));     // the root's pair counts for every site
    push(alarms(12, 17, 2, {"02", "05"}));
    push(alarms(30, 2, 1, {"02", "05"}));
    packagingRun();

    struct Expected {
        int site;
        const char *emailGroup;
        int alarms, recipients;
    };
    // Site 12 reaches High with Ops twice, through its groups and on the site itself, so its 2
    // alarms give 2 x 2 = 4 lines, while the 2 recipients are written once. Night has nobody in
    // it, and its message is written all the same. Site 30 lies directly in the root, so only the
    // root's pair with Day applies to it. That makes three messages for site 12 and one for site
    // 30.
    const Expected cases[] = {{12, "Day", 2, 1}, {12, "Night", 2, 0}, {12, "Ops", 4, 2}, {30, "Day", 1, 1}};
    EXPECT_EQ(count("AuditTrail"), 4);
    for (const Expected &e : cases) {
        const qint64 id = scalar("SELECT MsgID FROM AuditTrail WHERE SiteID = ? AND EmailGroup = ?", {e.site, e.emailGroup})
                              .toLongLong();
        // A missing row reads as 0, so this stops the test before the counts below look at the
        // wrong message.
        ASSERT_GT(id, 0) << e.site << e.emailGroup;
        EXPECT_EQ(count("AuditTrail_Alarms", "MsgID = ?", {id}), e.alarms) << e.site << e.emailGroup;
        EXPECT_EQ(count("AuditTrail_Recepients", "MsgID = ?", {id}), e.recipients) << e.site << e.emailGroup;
    }
    EXPECT_EQ(scalar("SELECT Header1 FROM AuditTrail WHERE SiteID = 30").toString(), " ");
    EXPECT_EQ(count("Temp_SiteAncestorGroupIdTable", "SiteID = 30"), 1);
    const QStringList log = logLines();
    // Each of these is logged once: only the Night message lacks recipients, and only site 30
    // lacks a first header, with one message to its name.
    EXPECT_EQ(log.count("NO RECEPIENTS TO INSERT"), 1);
    EXPECT_EQ(log.count("WARNING: SITE'S HEADER1 EMPTY -REQUIRED"), 1);
}

// The list runs from the root down to the group asked for, and it begins with the root 2 even when
// the chain never gets there.
TEST_F(PackagerTest, AncestorWalkEndsAtTheRootOnBrokenOrLoopingChains)
{
    ASSERT_TRUE(addGroup(5, 2) && addGroup(17, 5) && addGroup(40, 41) && addGroup(41, 42) && addGroup(42, 41));
    ASSERT_TRUE(addGroup(60, 61)); // 61 has no row
    // Group 99 has no row and is left out itself, while 60 has one and stays, though its parent 61
    // is missing. From 40 the walk goes 41, 42 and back to 41, where it must stop: each group is
    // listed once and the root is put in front, giving 2,42,41,40. A broken or looping chain is
    // reported once, a sound one not at all.
    const struct {
        qint32 group;
        const char *ids;
        int reports;
    } cases[] = {{2, "2", 0}, {5, "2,5", 0}, {17, "2,5,17", 0}, {99, "2", 1}, {60, "2,60", 1}, {40, "2,42,41,40", 1}};
    for (const auto &c : cases) {
        // Prompts pile up over the cases, so each case counts only those added since this point.
        const int before = env().prompts.size();
        EXPECT_EQ(mp::mPackager_getAncestorGroupIds(c.group), c.ids) << c.group;
        EXPECT_EQ(env().prompts.size() - before, c.reports) << c.group;
    }
    EXPECT_TRUE(env().prompts.last().contains("Error In Ancestor Group ID List - Verify [Group Data] Table"));
}

// The trigger refuses only the line of device 3, so the run fails with part of its work possibly
// written. Everything must be undone together: a message left with two lines, or alarms deleted
// without a message, would lose the third alarm.
TEST_F(PackagerTest, AFailingRunLeavesNoHalfMessageAndPackagesEverythingNextTime)
{
    standardWorld();
    push(alarms(12, 17, 3, {"02", "05"}));
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE INSERT ON AuditTrail_Alarms "
                     "WHEN NEW.DeviceID = 3 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    packagingRun();
    EXPECT_EQ(count("AuditTrail"), 0);
    EXPECT_EQ(count("AuditTrail_Recepients"), 0);
    EXPECT_EQ(count("AuditTrail_Alarms"), 0);
    EXPECT_EQ(count("NewAlarms"), 3);
    // A failed run must give the lock back as well, or no later run could start.
    EXPECT_FALSE(mp::state().bPackagerLock);
    EXPECT_FALSE(modUtilities::senderView()->newAlarmTimer.isActive());
    EXPECT_TRUE(env().prompts.join('\n').contains("mPackager_newAlarmTimerTask"));

    ASSERT_TRUE(exec("DROP TRIGGER refuse"));
    // The alarms are not pushed again: the three rows kept by the failed run are enough.
    packagingRun();
    EXPECT_EQ(count("AuditTrail"), 1);
    EXPECT_EQ(count("AuditTrail_Alarms"), 3);
    EXPECT_EQ(count("NewAlarms"), 0);
}

TEST_F(PackagerTest, BadValuesAndDeletedSitesDoNotHoldOtherAlarmsBack)
{
    standardWorld();
    ASSERT_TRUE(addSite(13, 17, "Gone"));
    ASSERT_TRUE(exec("DELETE FROM [Site Setup] WHERE [Site ID] = 13"));
    push(alarms(12, 17, 2, {"02", "05"}, "tank"));   // no number: left out
    push(alarms(12, 17, 1, {"02", "05"}, "3"));
    push(alarms(13, 17, 1, {"02", "05"}));           // its site row is gone
    packagingRun();
    // The rows with the bad value are deleted too; left in the table, they would come up again in
    // the next run.
    EXPECT_EQ(count("NewAlarms"), 0);
    // One message for each site: the one for site 12 holds the single good alarm of its three, and
    // the one for site 13 is made although the site's row is gone.
    EXPECT_EQ(count("AuditTrail"), 2);
    EXPECT_EQ(count("AuditTrail_Alarms", "MsgID IN (SELECT MsgID FROM AuditTrail WHERE SiteID = 12)"), 1);
    EXPECT_EQ(scalar("SELECT SiteLabel FROM AuditTrail WHERE SiteID = 13").toString(), "");
    EXPECT_EQ(scalar("SELECT Header1 FROM AuditTrail WHERE SiteID = 13").toString(), " ");
    EXPECT_TRUE(env().prompts.join('\n').contains("Type mismatch"));
}

TEST_F(PackagerTest, RunsWaitForTheLockAndOpenCyclesAreToldOfNewMessages)
{
    standardWorld();
    push(alarms(12, 17, 1, {"02", "05"}));
    ASSERT_EQ(api->ConfigLock(), retStat_OK);
    packagingRun();
    EXPECT_EQ(count("AuditTrail"), 0);
    // The timer stays on while the configuration is locked, so the waiting alarm is tried again
    // without a new push.
    EXPECT_TRUE(modUtilities::senderView()->newAlarmTimer.isActive());
    ASSERT_EQ(api->ConfigRelease(), retStat_OK);
    packagingRun();
    ASSERT_EQ(count("AuditTrail"), 1);
    ASSERT_EQ(scripted->handed.size(), 1);

    // New alarms while the cycle is open: written, the cycle told, no second cycle.
    push(alarms(12, 17, 1, {"02", "05"}));
    // Asking for a cycle is refused at this point, as the first message is still in flight.
    EXPECT_EQ(api->SendPendingMessages(), retStat_Failed);
    packagingRun();
    EXPECT_EQ(count("AuditTrail"), 2);
    // This flag tells the open cycle that the trail has grown, which is how the second message
    // gets its turn below.
    EXPECT_TRUE(mp::state().bAuditTrailAltered);
    EXPECT_EQ(scripted->handed.size(), 1);

    // With nothing new, pending messages still start a cycle.
    scripted->done(scripted->handed[0].msgId, 0);
    // Messages are handed over one at a time: the second follows only when the first is done, and
    // the cycle closes after the last.
    ASSERT_EQ(scripted->handed.size(), 2);
    scripted->done(scripted->handed[1].msgId, 0);
    EXPECT_FALSE(mp::state().bSendCycleOpen);
    // Both messages are set back to pending, but only one more is handed over below, the first of
    // the new cycle.
    ASSERT_TRUE(exec("UPDATE AuditTrail SET MsgStatus = 0"));
    EXPECT_EQ(api->SendPendingMessages(), retStat_OK);
    packagingRun();
    EXPECT_TRUE(logLines().contains("NO NEW ALARMS"));
    EXPECT_EQ(scripted->handed.size(), 3);
}

TEST_F(PackagerTest, WithoutAServerAlarmsAreDroppedAndPendingMessagesFail)
{
    standardWorld();
    // Both rows are inserted directly, so the test depends neither on the intake nor on an earlier
    // run.
    ASSERT_TRUE(exec("INSERT INTO AuditTrail (MsgStatus, ErrorDescription) VALUES (0, 'x')"));
    ASSERT_TRUE(exec("INSERT INTO NewAlarms (AlarmCategory, AlarmType, SiteID, GroupID) VALUES ('02', '05', 12, 17)"));
    setOption("ServerName", "");
    packagingRun();
    EXPECT_EQ(count("NewAlarms"), 0);
    EXPECT_EQ(count("AuditTrail", "MsgStatus = 2 AND ErrorDescription = ?", {LoadResString(2606)}), 1);
    const QStringList log = logLines();
    EXPECT_TRUE(log.contains("ALL ITEMS IN NEW ALARMS TABLE (IF ANY) HAVE BEEN DELETED DUE TO EMAIL NOT BEING ENABLED BY THE USER."));
    EXPECT_TRUE(log.contains("ANY PENDING ITEMS IN THE AUDIT TRAIL TABLE (IF ANY) HAVE BEEN FAILED DUE TO EMAIL NOT BEING ENABLED BY THE USER."));
    // Being last in the log, this line shows that the limits are applied after the alarms are
    // dropped and the pending messages failed.
    EXPECT_EQ(log.last(), "LIMITS HAVE ALSO BEEN ENFORCED ON THE AUDIT TRAIL.");
    EXPECT_FALSE(mp::state().bPackagerLock);
}

TEST_F(PackagerTest, TheMinimisedWindowShowsTheWholeLogOnceOpened)
{
    frmSenderView *v = modUtilities::senderView();
    // What the window shows, line by line, is the log.
    const auto inStep = [&] {
        // The window separates lines with a line feed and the log with CR LF, so the two are
        // compared line by line.
        return v->rtBox->toPlainText().split('\n') == modUtilities::SenderLogText().split("\r\n");
    };
    ASSERT_TRUE(v->isMinimized());
    for (int i = 0; i < 600; ++i)
        modUtilities::WriteSenderLog(QString("line %1").arg(i), true);
    v->showNormal();
    // There is no wait here: opening the window must bring its text up to date by itself.
    EXPECT_TRUE(inStep());
    modUtilities::WriteSenderLog("one more", true);
    EXPECT_TRUE(inStep());
    v->showMinimized();
    modUtilities::WriteSenderLog("while minimised", true);
    // The window is still minimised, so its text may lag behind the log, but it has to catch up
    // within 5 s.
    EXPECT_TRUE(QTest::qWaitFor(inStep, 5000));
}
