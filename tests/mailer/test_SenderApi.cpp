// The sender's API object and its windows in this process (offscreen), on the real database.
#include "MailDocuments.h"
#include "OmbrixFixture.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "clsEmailOptions.h"
#include "clsSenderApi.h"
#include "frmSenderView.h"
#include "modErrorLog.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace mp = modMessagePackager;

namespace {
// The times step back one second for each alarm, so the second one is active at 07:08:08. The
// texts carry quotes, a CR LF and outer blanks on purpose, since the push test checks how they are
// cleaned before they are stored.
MailDocuments::AlarmEvents threeAlarms()
{
    MailDocuments::AlarmEvents doc{"12", "7", {}};
    const QDateTime t(QDate(2024, 5, 6), QTime(7, 8, 9));
    for (int i = 0; i < 3; ++i)
        doc.alarms.append({MailDocuments::AlarmActiveTimeText(t.addSecs(-i)), "02", QString::number(i + 1), "02",
                           QString("0%1").arg(i + 1), QString("Tank \"%1\"").arg(i + 1), " it's\r\nhigh \""});
    return doc;
}
}

// Each test gets a fresh API object over state that the whole process shares. The packager's
// state, its tasks and the log text live outside the fixture, so whatever one test leaves there
// would be seen by the next.
class SenderApiTest : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        modUtilities::ResetSenderLogText();
        // Both are reset before Main and Create, so that a lock flag or a task from an earlier
        // test cannot affect the start.
        mp::state() = mp::State();
        mp::tasks() = mp::Tasks();
        mp::Main();
        QString error;
        api = clsSenderApi::Create(&error);
        // A fatal failure in SetUp keeps the test body from running, so the tests use api without
        // a null check.
        ASSERT_TRUE(api) << error.toStdString();
    }
    void TearDown() override
    {
        // Destroying the object still writes a log line, so it comes before the log text is
        // cleared.
        api.reset();
        // Tests put lambdas over their own local variables into the tasks, and these must not be
        // left for a later test to call.
        mp::tasks() = mp::Tasks();
        modUtilities::ResetSenderLogText();
        OmbrixTest::TearDown();
    }
    // Saving the server name is followed by a lock and a release, as a client does around a change
    // of settings. The lock must be free on entry, or the first call answers failed.
    void enableEmail()
    {
        SettingsStore::SaveSetting("Ombrix", "Email", "ServerName", "127.0.0.1");
        ASSERT_EQ(api->ConfigLock(), retStat_OK);
        ASSERT_EQ(api->ConfigRelease(), retStat_OK);
    }
    // Empty pieces are dropped, so last() is the latest line written and not the blank after the
    // final line break.
    QStringList logLines() const { return modUtilities::SenderLogText().split("\r\n", Qt::SkipEmptyParts); }
    // Asked for anew each time, because the window is gone once the API object is destroyed and a
    // kept pointer would dangle.
    frmSenderView *view() const { return modUtilities::senderView(); }
    std::unique_ptr<clsSenderApi> api;
};

TEST_F(SenderApiTest, CreationLoadsTheWindowsAndStartsTheTimers)
{
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->windowTitle(), "Ombrix Email Processor");
    EXPECT_TRUE(view()->isMinimized());
    EXPECT_EQ(view()->newAlarmTimer.interval(), 1000);
    EXPECT_TRUE(view()->newAlarmTimer.isActive());
    // The timer's interval is 60 seconds while the log line below gives a rate of 3600 seconds:
    // these are two separate numbers.
    EXPECT_EQ(view()->retriesTimer.interval(), 60000);
    EXPECT_TRUE(view()->retriesTimer.isActive());
    const QStringList lines = logLines();
    // Guards the three index reads below; more lines may follow them.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "SenderView Form already loaded.  Just showing frmSenderView..");
    EXPECT_EQ(lines[1], "Initializing Sender API..");
    EXPECT_TRUE(lines[2].startsWith("Retries Timer Started: ") && lines[2].endsWith(" Rate: 3600 Seconds."));
    EXPECT_EQ(api->RetStatOK(), 1);
    EXPECT_EQ(api->RetStatFailed(), 0);

    // With the lock clear the first tick runs the packaging (here: nothing to do) and stops the timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view()->newAlarmTimer.isActive(); }, 5000));
    EXPECT_FALSE(view()->lblNewAlarm->text().isEmpty());

    // Destroyed here and not in TearDown, because the log text outlives the object and can still
    // be read for its last line.
    api.reset();
    EXPECT_FALSE(mp::mPackager_isFormLoaded("FRMSENDERVIEW"));
    EXPECT_TRUE(logLines().contains("Destroying Sender API.."));
}

// The lock does not count its holders: after two lock calls, one release frees it and a second
// release fails.
TEST_F(SenderApiTest, ConfigLockIsOneFlag)
{
    // The order of the steps matters, as each one starts from the flag the step before it left.
    const struct {
        ReturnStatus (clsSenderApi::*call)();
        ReturnStatus result;
        const char *line;
    } steps[] = {{&clsSenderApi::ConfigLock, retStat_OK, "CONFIG LOCKED SUCCESS"},
                 {&clsSenderApi::ConfigLock, retStat_Failed, "CONFIG LOCKED FAILED"},
                 {&clsSenderApi::ConfigRelease, retStat_OK, "CONFIG RELEASE SUCCESS"},
                 {&clsSenderApi::ConfigRelease, retStat_Failed, "CONFIG RELEASE FAILED"}};
    for (const auto &s : steps) {
        EXPECT_EQ((api.get()->*s.call)(), s.result) << s.line;
        EXPECT_EQ(logLines().last(), s.line);
    }
    // The flag the sender's own packaging holds is not the client's to release (a client's
    // release after a lock call that broke must not free it).
    mp::state().bPackagerLock = true;
    EXPECT_EQ(api->ConfigRelease(), retStat_Failed);
    EXPECT_TRUE(mp::state().bPackagerLock);
    EXPECT_EQ(logLines().last(), "CONFIG RELEASE FAILED - THE LOCK IS THE SENDER'S OWN WORK");
    // Cleared by hand, since ConfigRelease has just refused to do it.
    mp::state().bPackagerLock = false;
}

TEST_F(SenderApiTest, HeldLockHoldsPackagingBackAndAClientThatLeavesFreesIt)
{
    QList<std::pair<qint32, qint32>> results;
    int runs = 0;
    mp::tasks().messageDone = [&](qint32 id, qint32 code) { results.append({id, code}); };
    // Stands in for the packaging and stops the timer itself; otherwise runs would go up with each
    // further tick.
    mp::tasks().newAlarmTimerTask = [&] {
        ++runs;
        modUtilities::EnableNewAlarmTimer(false);
    };
    ASSERT_EQ(api->ConfigLock(), retStat_OK);
    // Sets up a message that was interrupted while the client held the lock: its result, code 2
    // for message 17, is still to be reported.
    mp::state().bMessageInterrupted = true;
    mp::state().nInterruptedMsgID = 17;
    mp::state().nInterruptedRetCode = 2;
    modUtilities::EnableNewAlarmTimer(true);
    // Called directly, so no event loop is needed. With the lock held the task does not run and
    // the timer stays on, so the work is put off and not lost.
    mp::newAlarmTimerTick();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(view()->newAlarmTimer.isActive());

    // A client that leaves has the effect of a release: the flag is freed, the waiting result goes
    // to messageDone once, and the log says that processing continues before it says that the lock
    // is released.
    api->ClientGone();
    EXPECT_FALSE(mp::state().bPackagerLock);
    EXPECT_EQ(results, (QList<std::pair<qint32, qint32>>{{17, 2}}));
    const QStringList lines = logLines();
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"MESSAGE PROCESSING CONTINUES", "CONFIG RELEASE SUCCESS"}));
    // The timer was never stopped, so its next tick, at most about a second away, runs the task
    // without a new request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 5000));
    // The lock can be taken again, so neither the departed client nor the tick has kept it.
    EXPECT_EQ(api->ConfigLock(), retStat_OK);
}

TEST_F(SenderApiTest, PushAlarmStoresADocumentWholeOrNone)
{
    QString doc = MailDocuments::WriteAlarmEvents(threeAlarms());
    // No server name is saved yet, so the document is turned away before anything is stored.
    EXPECT_EQ(api->PushAlarm(doc), retStat_Failed);
    EXPECT_EQ(logLines().last(), "PUSH ALARM HAS FAILED DUE TO E-MAIL ENGINE BEING DISABLED BY THE USER");
    EXPECT_EQ(count("NewAlarms"), 0);

    enableEmail();
    // Switched off first, so that the active timer seen after the push can only come from the
    // push.
    modUtilities::EnableNewAlarmTimer(false);
    EXPECT_EQ(api->PushAlarm(doc), retStat_OK);
    EXPECT_TRUE(view()->newAlarmTimer.isActive());
    // The document's CR LF reads as one line break, which becomes one blank.
    ASSERT_EQ(count("NewAlarms"), 3);
    // Each quote becomes a blank and the outer blanks go: Tank "1" is stored as Tank, two blanks
    // and 1.
    EXPECT_EQ(count("NewAlarms", "AlarmText = ? AND DeviceText = ? AND SiteID = 12 AND GroupID = 7 AND DeviceType = '02'",
                    {"it's high", "Tank  1"}), 1);
    EXPECT_EQ(scalar("SELECT AlarmActiveTime FROM NewAlarms WHERE AlarmType = '01'").toDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_TRUE(logLines().contains("New Alarm Rec#: 2"));

    // A row the database refuses in the middle: nothing of the document is stored, the refused
    // alarm is named and reported once, however often the document is offered again.
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE INSERT ON NewAlarms WHEN NEW.AlarmType = '02' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The count of prompts starts from zero here. Three offers with two pushes each make six
    // refusals, yet one prompt is expected after the loop.
    env().prompts.clear();
    modUtilities::EnableNewAlarmTimer(false);
    for (int offer = 1; offer <= 3; ++offer) {
        QList<qint32> notStored;
        EXPECT_EQ(api->PushAlarmNamingUnstored(doc, notStored), retStat_Failed) << offer;
        // The indexes count from zero, so 1 is the second alarm: device 2, type 02. The first
        // alarm was acceptable, but it is not stored either and the table stays at 3 rows.
        EXPECT_EQ(notStored, QList<qint32>({1})) << offer;
        EXPECT_EQ(api->PushAlarm(doc), retStat_Failed) << offer;
        EXPECT_EQ(count("NewAlarms"), 3) << offer;
        EXPECT_EQ(logLines().last(), "PUSH ALARM HAS FAILED - NONE OF THE 3 ALARMS OF SITE 12 STORED, 1 REFUSED");
        EXPECT_TRUE(logLines().contains("ALARM NOT STORED: SiteID: 12, DeviceID: 2, Category: 02, Type: 02, Active: "
                                        + MailDocuments::AlarmActiveTimeText(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 8)))));
    }
    // A failed push leaves the timer off, as there is nothing new to package.
    EXPECT_FALSE(view()->newAlarmTimer.isActive());
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("refused"));

    // A rule that rolls the whole transaction back: nothing after the refused alarm is stored either.
    ASSERT_TRUE(exec("DROP TRIGGER refuse"));
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE INSERT ON NewAlarms WHEN NEW.AlarmType = '02' "
                     "BEGIN SELECT RAISE(ROLLBACK, 'rolled back'); END"));
    {
        QList<qint32> notStored;
        EXPECT_EQ(api->PushAlarmNamingUnstored(doc, notStored), retStat_Failed);
        EXPECT_EQ(notStored, QList<qint32>({1}));
        // RAISE(ROLLBACK) ends the transaction itself. An insert of the third alarm after it would
        // commit on its own and make the count 4.
        EXPECT_EQ(count("NewAlarms"), 3);
    }

    // The cause gone, the same document goes in whole, once; a new refusal is reported again.
    ASSERT_TRUE(exec("DROP TRIGGER refuse"));
    // Starts with a stray value to show that the call empties the list and does not just append to
    // it.
    QList<qint32> notStored{7};
    EXPECT_EQ(api->PushAlarmNamingUnstored(doc, notStored), retStat_OK);
    EXPECT_TRUE(notStored.isEmpty());
    // The 3 rows of the first push and 3 of this one; had an earlier refused offer left rows
    // behind, there would be more.
    EXPECT_EQ(count("NewAlarms"), 6);
    EXPECT_EQ(count("NewAlarms", "AlarmType = '02'"), 2);
    EXPECT_TRUE(view()->newAlarmTimer.isActive());
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE INSERT ON NewAlarms WHEN NEW.AlarmType = '03' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(api->PushAlarmNamingUnstored(doc, notStored), retStat_Failed);
    EXPECT_EQ(notStored, QList<qint32>({2}));
    // Counted since the prompts were cleared: type 02 refused, the rollback, and type 03 refused.
    // The last has the same text as the first but is reported again, because a successful push
    // lies between them.
    EXPECT_EQ(env().prompts.size(), 3); // one for each refusal's cause
    EXPECT_EQ(count("NewAlarms"), 6);
}

TEST_F(SenderApiTest, BadDocumentsAnswerFailedWithTheirReport)
{
    enableEmail();
    // Takes the device id out of the last alarm only, so the two complete alarms before it show
    // whether part of a document gets stored. The report counts alarms from one, unlike the
    // indexes of notStored.
    QString missing = MailDocuments::WriteAlarmEvents(threeAlarms()).replace("<deviceID>3</deviceID>", "");
    QString malformed = "<alarmevents><alarmevent>";
    // A document without alarms is valid: it answers OK, stores nothing and raises no report,
    // which the null report stands for.
    QString emptyList = MailDocuments::WriteAlarmEvents({"1", "2", {}});
    const struct {
        QString *doc;
        ReturnStatus result;
        const char *report;
    } cases[] = {{&malformed, retStat_Failed, " Error Description: XML Error: "},
                 {&missing, retStat_Failed, " Error Description: The document has no element deviceID in alarm 3"},
                 {&emptyList, retStat_OK, nullptr}};
    for (const auto &c : cases) {
        env().prompts.clear();
        EXPECT_EQ(api->PushAlarm(*c.doc), c.result);
        EXPECT_EQ(count("NewAlarms"), 0);
        if (!c.report) {
            EXPECT_TRUE(env().prompts.isEmpty());
            continue;
        }
        ASSERT_EQ(env().prompts.size(), 1);
        EXPECT_TRUE(env().prompts[0].contains(" Error On Component: " + Paths::programName()));
        EXPECT_TRUE(env().prompts[0].contains(" Module Name: modMessagePackager\r\n Function Name: mPackager_PushAlarm"));
        EXPECT_TRUE(env().prompts[0].contains(c.report)) << env().prompts[0].toStdString();
        EXPECT_FALSE(view()->newAlarmTimer.isActive());
    }
    // The report goes to the program's log file as well as to the prompt.
    QFile log(env().path(modErrorLog::GetLogFileName(Paths::programName())));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("modMessagePackager:mPackager_PushAlarm"));
}

TEST_F(SenderApiTest, ClearAndTestRequestsCheckTheirDocuments)
{
    // Each document fails for its own reason, among them a word that is not accepted, XML left
    // open, an empty entry and an entry that is not a plain number. Where the log line has no
    // detail, only the failure itself is logged.
    const struct {
        ReturnStatus (clsSenderApi::*call)(const QString &);
        QString doc;
        const char *line;
    } cases[] = {
        {&clsSenderApi::ClearCurrentLog, MailDocuments::WriteClearLog("all"), "CLEAR CURRENT LOG FAILED - Invalid XML Argument String: all"},
        {&clsSenderApi::ClearCurrentLog, "<clearFunction>", "CLEAR CURRENT LOG FAILED"},
        {&clsSenderApi::ClearSelectedEntry, MailDocuments::WriteClearEntry(""), "CLEAR SELECTED ENTRY FAILED - Empty Entry Argument"},
        {&clsSenderApi::ClearSelectedEntry, MailDocuments::WriteClearEntry("1 OR 1=1"), "CLEAR SELECTED ENTRY FAILED"},
        {&clsSenderApi::TestServer, MailDocuments::WriteTestServer("127.0.0.1", "x25"), "TEST SERVER FAILED"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ((api.get()->*c.call)(c.doc), retStat_Failed) << c.line;
        EXPECT_EQ(logLines().last(), c.line);
    }
    // Starts at -1, so that 42 proves the task was called with the number read from the document.
    // The task is replaced, so no real entry is cleared.
    qint64 cleared = -1;
    mp::tasks().clearSelectedEntry = [&](qint64 id) {
        cleared = id;
        return retStat_OK;
    };
    EXPECT_EQ(api->ClearSelectedEntry(MailDocuments::WriteClearEntry("42")), retStat_OK);
    EXPECT_EQ(cleared, 42);
}

TEST_F(SenderApiTest, TheUserCannotCloseTheSenderWindow)
{
    // The window starts minimized; it is shown first so that the click on cmdMinimize below has
    // something to change.
    view()->showNormal();
    env().prompts.clear();
    // QWidget::close() returns false when the window ignores the close event.
    EXPECT_FALSE(view()->close());
    EXPECT_TRUE(view()->isVisible());
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_EQ(env().prompts[0], "Please do not attempt to close the Email Processor application manually. "
                                "The Email Processor application will end when you close Ombrix.");
    view()->cmdMinimize->click();
    EXPECT_TRUE(view()->isMinimized());
}

TEST_F(SenderApiTest, SendPendingMessagesOnlyWithAServerAndNoOpenCycle)
{
    // Off at the start, so the timer's state shows whether a request was accepted. The first one
    // fails because no server name is set.
    modUtilities::EnableNewAlarmTimer(false);
    EXPECT_EQ(api->SendPendingMessages(), retStat_Failed);
    EXPECT_FALSE(view()->newAlarmTimer.isActive());
    enableEmail();
    mp::state().bSendCycleOpen = true;
    EXPECT_EQ(api->SendPendingMessages(), retStat_Failed);
    mp::state().bSendCycleOpen = false;
    // It does not look at the lock.
    ASSERT_EQ(api->ConfigLock(), retStat_OK);
    // The request only starts the timer. While the lock is held the tick itself still waits, as
    // the test of the held lock shows.
    EXPECT_EQ(api->SendPendingMessages(), retStat_OK);
    EXPECT_TRUE(view()->newAlarmTimer.isActive());
}
