// Alarm forwarding: the timer's interval and arming, one run against the real ombrix_eMS, and the
// retry rule with a sender that fails.
#include "EmailFixture.h"
#include "EmailForwarding.h"
#include "MailDocuments.h"
#include "MailerWorld.h"
#include "SettingsStore.h"
#include "SiteManagerFakes.h"
#include "AlarmForwardingControl.h"
#include "Clock.h"
#include "OmbrixADODB.h"
#include "RequestXml.h"
#include <QDir>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QFile>

namespace {
const QDateTime kT0(QDate(2024, 5, 6), QTime(7, 0, 0));

QString logText(const TestEnvironment &env) { return SiteManagerFakes::folderText(env.path("log")); }
}

class Forwarding : public EmailTest {
protected:
    void SetUp() override
    {
        EmailTest::SetUp();
        if (IsSkipped())
            return;
        forwarding.attach(state);
        ASSERT_TRUE(MailerWorld::addGroup(17, 2) && MailerWorld::addSite(12, 17, "Site Twelve")
                    && MailerWorld::addSite(13, 17, "Site 13"));
    }
    // Several thousand unsent active alarms of one tank of site 12, one a second from kT0 on, each with
    // a long custom text: together far more than one document the sender takes.
    void addManyAlarms(qint64 tank, int n)
    {
        exec("INSERT INTO [Custom Alarms] ([Site ID], [Device No], [Alarm Category], [Alarm Type], [Alarm Text]) "
               "VALUES (12, 0, '02', '05', ?)", {QString(300, QLatin1Char('W'))});
        ASSERT_TRUE(exec("INSERT INTO [Alarm Data] ([Site ID], [Device ID], [Date & time], [Alarm Category], [Alarm Type], "
                           "[Sensor Category], [State], [Priority Code], [Alarm Viewed]) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 12, ?, datetime(?, '+' || i || ' seconds'), '02', '05', '00', '2', '1', 0 FROM n",
                           {n, tank, kT0.toString("yyyy-MM-dd HH:mm:ss")}));
    }
    SiteManagerState state;
    AlarmForwarding forwarding;
};

TEST_F(Forwarding, TheIntervalComesFromTheSettingWithSevenSecondsForAnythingElse)
{
    const QString missing = "<missing>";
    struct Case {
        QString stored;
        qint32 ms;
        QString after;
        int reports;
    } cases[] = {
        {"20", 20000, "20", 0}, {"1", 1000, "1", 0}, {" 12 ", 12000, " 12 ", 0}, {"21", 7000, "21", 0},
        {"0", 7000, "0", 0},    {"-5", 7000, "-5", 0}, {"", 7000, "7", 0},     {missing, 7000, "7", 0},
        {"soon", 7000, "soon", 1}, {"12 s", 7000, "12 s", 1},
    };
    for (const Case &c : cases) {
        SettingsStore::DeleteSetting(SettingsStore::kApp, "Email", "NewAlarmsTimerDelaySecs");
        if (c.stored != missing)
            SettingsStore::SaveSetting(SettingsStore::kApp, "Email", "NewAlarmsTimerDelaySecs", c.stored);
        env().prompts.clear();
        EXPECT_EQ(forwarding.GetNewAlarmsToEmailTimerValue(), c.ms) << c.stored.toStdString();
        EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "Email", "NewAlarmsTimerDelaySecs"), c.after);
        ASSERT_EQ(env().prompts.size(), c.reports) << c.stored.toStdString();
        if (c.reports)
            EXPECT_TRUE(env().prompts.first().contains("Function Name: GetNewAlarmsToEmailTimerValue"));
    }
    EXPECT_EQ(logText(env()).count("frmSiteSelection:GetNewAlarmsToEmailTimerValue"), 2);
}

// The timer waits for the first hang-up; the hang-up arms it through its interface; each tick serves
// the site of the latest call, and a call that matched no site serves none.
TEST_F(Forwarding, NothingIsForwardedUntilAHangUpArmsTheTimer)
{
    saveServer(""); // the sender refuses every push: the rows show that a run happened
    connectSender();
    AlarmForwardingControl &control = forwarding;
    const qint64 a12 = addAlarm(12, 1, kT0, "02", "05");
    const qint64 a13 = addAlarm(13, 1, kT0, "02", "05");
    state.DialInSiteID = 12;
    EXPECT_FALSE(forwarding.sendAlarmsToEmailTimer.isActive());
    EXPECT_EQ(forwarding.sendAlarmsToEmailTimer.interval(), 0);

    SettingsStore::SaveSetting(SettingsStore::kApp, "Email", "NewAlarmsTimerDelaySecs", "1");
    control.SetSendAlarmsToEmailTimerInterval(control.GetNewAlarmsToEmailTimerValue());
    control.ToggleSendAlarmsToEmailTimer(true);
    EXPECT_EQ(forwarding.sendAlarmsToEmailTimer.interval(), 1000);
    ASSERT_TRUE(forwarding.sendAlarmsToEmailTimer.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark(a12) != 0; }, 10000));
    EXPECT_EQ(mark(a12), 2);
    EXPECT_EQ(mark(a13), 0);
    EXPECT_TRUE(forwarding.sendAlarmsToEmailTimer.isActive()); // it stays armed

    state.DialInSiteID = 0; // the next call matched no site
    const qint64 later12 = addAlarm(12, 1, kT0.addSecs(60), "02", "05");
    QSignalSpy ticks(&forwarding.sendAlarmsToEmailTimer, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 2; }, 10000));
    EXPECT_EQ(mark(later12), 0);
    EXPECT_EQ(mark(a13), 0);
    control.ToggleSendAlarmsToEmailTimer(false);
    EXPECT_FALSE(forwarding.sendAlarmsToEmailTimer.isActive());
    EXPECT_FALSE(state.SendingAlarmsToEmail);
}

// One run with the sender taking the push: the document holds the site's unsent active rows,
// newest first, with device numbers and labels by category; the sender's lock keeps its
// packaging from taking them away before they are looked at.
TEST_F(Forwarding, ARunPushesTheUnsentActiveRowsNewestFirstAndMarksExactlyThose)
{
    saveServer("127.0.0.1"); // read by the sender when it starts
    connectSender();
    const qint64 tank = addTank(12, 3, "Diesel & <Unleaded>");
    exec("INSERT INTO [Custom Alarms] ([Site ID], [Device No], [Alarm Category], [Alarm Type], [Alarm Text]) "
         "VALUES (12, 0, '02', '05', 'HIGH WATER')");
    const qint64 history = addAlarm(12, tank, kT0, "02", "05", "2", "1");
    const qint64 current = addAlarm(12, tank, kT0.addSecs(30), "02", "05", "2", "3");  // repeats the history row
    const qint64 lostTank = addAlarm(12, 999, kT0.addSecs(60), "02", "03", "2", "2"); // no such tank any more
    const qint64 comm = addAlarm(12, 7, kT0.addSecs(120), "99", "02", "2", "3");
    const qint64 cleared = addAlarm(12, tank, kT0.addSecs(180), "02", "05", "1", "1");
    const qint64 refusedBefore = addAlarm(12, tank, kT0.addSecs(240), "02", "05", "2", "1");
    exec("UPDATE [Alarm Data] SET [Sent To Email Engine] = 2 WHERE [ID] = ?", {refusedBefore});
    const qint64 otherSite = addAlarm(13, 1, kT0, "02", "05");
    state.DialInSiteID = 12;

    ASSERT_EQ(EmailEngine::object()->ConfigLock().value, 1);
    forwarding.onTimer();
    EXPECT_EQ(mark(current), 3);
    EXPECT_EQ(mark(history), 1);
    EXPECT_EQ(mark(lostTank), 1);
    EXPECT_EQ(mark(comm), 1);
    EXPECT_EQ(mark(cleared), 3);
    EXPECT_EQ(mark(refusedBefore), 2);
    EXPECT_EQ(mark(otherSite), 0);

    // The sender stores what it was handed, in the document's order; an empty deviceID as "0".
    QSqlQuery q(OmbrixADODB::MainConnection());
    ASSERT_TRUE(q.exec("SELECT SiteID, GroupID, AlarmCategory, AlarmType, DeviceType, DeviceID, DeviceText "
                       "FROM NewAlarms ORDER BY ID"));
    QStringList rows;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < 7; ++i)
            cols << q.value(i).toString();
        rows << cols.join('|');
    }
    EXPECT_EQ(rows, QStringList({"12|17|99|02|99|7|", "12|17|02|03|02|0|", "12|17|02|05|02|3|Diesel & <Unleaded>"}));
    EXPECT_EQ(scalar("SELECT AlarmText FROM NewAlarms WHERE AlarmType = '05'").toString(), "HIGH WATER");
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 1);

    // Nothing unsent and active left: the next run pushes nothing and marks nothing.
    exec("UPDATE [Alarm Data] SET [Sent To Email Engine] = 0 WHERE [ID] = ?", {cleared});
    forwarding.onTimer();
    EXPECT_EQ(mark(cleared), 0);
}

// A site with thousands of unsent alarms: they go in documents the sender takes, the oldest
// first, and every row is marked pushed (one document of all of them was refused for its size).
TEST_F(Forwarding, ThousandsOfAlarmsGoInDocumentsTheSenderTakesOldestFirst)
{
    saveServer("127.0.0.1");
    connectSender();
    const qint64 tank = addTank(12, 3, QString(40, QLatin1Char('L')));
    constexpr int n = 3000;
    addManyAlarms(tank, n);
    state.DialInSiteID = 12;
    ASSERT_EQ(EmailEngine::object()->ConfigLock().value, 1);
    forwarding.onTimer();
    EXPECT_EQ(count("[Alarm Data]", "[Sent To Email Engine] = 1"), n);
    EXPECT_EQ(count("NewAlarms"), n);
    // The oldest alarm reached the sender before the newest one.
    EXPECT_LT(scalar("SELECT ID FROM NewAlarms ORDER BY AlarmActiveTime ASC, ID LIMIT 1").toLongLong(),
              scalar("SELECT ID FROM NewAlarms ORDER BY AlarmActiveTime DESC, ID LIMIT 1").toLongLong());
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 1);
}

// Each document gets its own answer: the rows of a refused one are marked 2, the others 1.
TEST_F(Forwarding, OnlyTheRowsOfARefusedDocumentAreMarkedRefused)
{
    auto sender = std::make_unique<ScriptedSender>();
    QStringList documents;
    sender->answer = [&](const QString &, const QString &xml) {
        documents << xml;
        return ISenderApi::Answer{false, documents.size() == 1 ? 0 : 1, {}};
    };
    EmailEngine::setObject(std::move(sender));
    const qint64 tank = addTank(12, 3, QString(40, QLatin1Char('L')));
    constexpr int n = 3000;
    addManyAlarms(tank, n);
    state.DialInSiteID = 12;
    forwarding.onTimer();
    ASSERT_GE(documents.size(), 2);
    QList<MailDocuments::AlarmEvents> read;
    int alarms = 0;
    for (const QString &xml : documents) {
        EXPECT_LE(xml.size(), RequestXml::kMaxLength);
        MailDocuments::AlarmEvents d;
        MailDocuments::ReadFailure failure;
        ASSERT_TRUE(MailDocuments::ReadAlarmEvents(xml, d, failure)) << failure.description.toStdString();
        EXPECT_EQ(d.siteID, "12");
        EXPECT_EQ(d.groupID, "17");
        // newest first within each document
        EXPECT_GT(d.alarms.first().alarmActiveTime, d.alarms.last().alarmActiveTime);
        alarms += int(d.alarms.size());
        read << d;
    }
    EXPECT_EQ(alarms, n);
    // the first document holds the oldest alarms
    EXPECT_LT(read.at(0).alarms.first().alarmActiveTime, read.at(1).alarms.last().alarmActiveTime);
    const int refused = int(read.at(0).alarms.size());
    EXPECT_EQ(count("[Alarm Data]", "[Sent To Email Engine] = 2"), refused);
    EXPECT_EQ(count("[Alarm Data]", "[Sent To Email Engine] = 1"), n - refused);
    EXPECT_EQ(scalar("SELECT [Sent To Email Engine] FROM [Alarm Data] ORDER BY [Date & time] LIMIT 1").toInt(), 2);
    EXPECT_EQ(scalar("SELECT [Sent To Email Engine] FROM [Alarm Data] ORDER BY [Date & time] DESC LIMIT 1").toInt(), 1);
}

// PushAlarm answering RetStatFailed (e-mail off in the sender): every row of the run gets 2,
// never to be offered again, and the site's inactive rows get 3.
TEST_F(Forwarding, ARefusedPushMarksTheRowsRefused)
{
    saveServer("");
    connectSender();
    const qint64 a = addAlarm(12, 1, kT0, "02", "05");
    const qint64 b = addAlarm(12, 2, kT0.addSecs(60), "03", "01");
    const qint64 off = addAlarm(12, 1, kT0, "02", "05", "0");
    state.DialInSiteID = 12;
    forwarding.onTimer();
    EXPECT_EQ(QList<int>({mark(a), mark(b), mark(off)}), QList<int>({2, 2, 3}));
    forwarding.onTimer();
    EXPECT_EQ(count("NewAlarms"), 0);
    EXPECT_TRUE(env().prompts.isEmpty());

    // A site without a [Group Data] row: nothing is selected, its rows stay 0.
    exec("INSERT INTO [Site Setup] ([Site ID], [Label]) VALUES (14, 'Loose')");
    const qint64 loose = addAlarm(14, 1, kT0, "02", "05");
    state.DialInSiteID = 14;
    forwarding.onTimer();
    EXPECT_EQ(mark(loose), 0);
}

// An alarm the sender cannot store (the database refuses its row) keeps 0 and waits: the sender
// stores none of that document, so the others go at once in a document of their own and are
// marked pushed; the refused one is offered again only once its wait is over.
TEST_F(Forwarding, AnAlarmTheSenderCannotStoreIsHeldBackAndOfferedAgain)
{
    saveServer("127.0.0.1");
    connectSender();
    const qint64 tank = addTank(12, 3, "Diesel");
    const qint64 a = addAlarm(12, tank, kT0, "02", "05");
    const qint64 b = addAlarm(12, tank, kT0.addSecs(60), "02", "03");
    const qint64 c = addAlarm(12, tank, kT0.addSecs(120), "02", "01");
    ASSERT_TRUE(exec("CREATE TRIGGER refuse_type_03 BEFORE INSERT ON NewAlarms WHEN NEW.AlarmType = '03' "
                     "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    state.DialInSiteID = 12;
    ASSERT_EQ(EmailEngine::object()->ConfigLock().value, 1); // the rows stay in NewAlarms to be counted
    forwarding.onTimer();
    EXPECT_EQ(QList<int>({mark(a), mark(b), mark(c)}), QList<int>({1, 0, 1}));
    EXPECT_EQ(rows("SELECT AlarmType FROM NewAlarms ORDER BY AlarmType"), QStringList({"01", "05"}));
    ASSERT_TRUE(exec("DROP TRIGGER refuse_type_03"));
    forwarding.onTimer(); // still waiting
    EXPECT_EQ(mark(b), 0);
    const std::unique_ptr<void, void (*)(void *)> clockBack(this, [](void *) { Clock::reset(); });
    EXPECT_EQ(count("NewAlarms"), 2);
    Clock::advance(5000);
    forwarding.onTimer();
    EXPECT_EQ(QList<int>({mark(a), mark(b), mark(c)}), QList<int>({1, 1, 1}));
    EXPECT_EQ(rows("SELECT AlarmType FROM NewAlarms ORDER BY AlarmType"), QStringList({"01", "03", "05"}));
    EXPECT_TRUE(env().prompts.isEmpty()); // the sender reports the refusal, once
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 1);
}

// A row another program stores while the push is under way is not in the document: it keeps 0
// and goes with the next run.
TEST_F(Forwarding, ARowStoredDuringThePushKeepsItsZero)
{
    auto sender = std::make_unique<ScriptedSender>();
    ScriptedSender *s = sender.get();
    qint64 meanwhile = 0;
    QStringList documents;
    s->answer = [&](const QString &, const QString &xml) {
        documents << xml;
        if (!meanwhile)
            meanwhile = addAlarm(12, 5, kT0.addSecs(600), "02", "05");
        return ISenderApi::Answer{false, 1, {}};
    };
    EmailEngine::setObject(std::move(sender));
    const qint64 first = addAlarm(12, 1, kT0, "02", "05");
    const qint64 odd = addAlarm(12, 1, kT0.addSecs(-60), "A2", "05"); // a code that is no number
    exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (17, 17, 12)"); // a second row
    state.DialInSiteID = 12;
    forwarding.onTimer();
    EXPECT_EQ(mark(first), 1);
    EXPECT_EQ(mark(odd), 1);
    MailDocuments::AlarmEvents firstDoc;
    MailDocuments::ReadFailure bad;
    ASSERT_TRUE(MailDocuments::ReadAlarmEvents(documents.value(0), firstDoc, bad));
    ASSERT_EQ(firstDoc.alarms.size(), 2); // each alarm once
    EXPECT_EQ(firstDoc.alarms.at(1).alarmCategory, "A2");
    EXPECT_EQ(firstDoc.alarms.at(1).alarmText, "");
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(mark(meanwhile), 0);
    forwarding.onTimer();
    EXPECT_EQ(mark(meanwhile), 1);
    ASSERT_EQ(documents.size(), 2);
    MailDocuments::AlarmEvents second;
    MailDocuments::ReadFailure failure;
    ASSERT_TRUE(MailDocuments::ReadAlarmEvents(documents.at(1), second, failure));
    EXPECT_EQ(second.alarms.size(), 1);
    EXPECT_EQ(second.siteID, "12");
    EXPECT_EQ(second.groupID, "17");
}

// The retry rule: nine failed pushes are absorbed with pauses and the same document is sent
// again; the tenth ends the run with one report, disables the timer and leaves the rows at 0.
// A tick while that report is open is dropped.
TEST_F(Forwarding, TenFailedPushesEndTheRunNineAreAbsorbed)
{
    struct Case {
        int failures;
        int mark;
        int pauses;
        bool reported;
        bool armed;
    } cases[] = {{9, 1, 9, false, true}, {1000, 0, 9, true, false}};
    for (const Case &c : cases) {
        exec("DELETE FROM [Alarm Data]");
        auto sender = std::make_unique<ScriptedSender>();
        ScriptedSender *s = sender.get();
        QStringList documents;
        s->answer = [&](const QString &, const QString &xml) {
            documents << xml;
            return documents.size() <= c.failures ? ISenderApi::Answer{true, 0, "The name is not on the bus"}
                                                  : ISenderApi::Answer{false, 1, {}};
        };
        EmailEngine::setObject(std::move(sender));
        int pushesDuringBox = -1;
        env().answer = [&](const QString &, int) {
            const qsizetype before = documents.size();
            forwarding.onTimer(); // the timer fires while the box waits
            pushesDuringBox = int(documents.size() - before);
            return 1;
        };
        env().prompts.clear();
        env().pauses.clear();
        const qint64 row = addAlarm(12, 1, kT0, "02", "05");
        state.DialInSiteID = 12;
        forwarding.SetSendAlarmsToEmailTimerInterval(60000);
        forwarding.ToggleSendAlarmsToEmailTimer(true);
        forwarding.onTimer();
        EXPECT_EQ(mark(row), c.mark) << c.failures;
        EXPECT_EQ(env().pauses.size(), c.pauses);
        for (int ms : env().pauses)
            EXPECT_TRUE(ms >= 100 && ms <= 2599) << ms;
        EXPECT_EQ(documents.size(), 10);
        EXPECT_EQ(QSet<QString>(documents.begin(), documents.end()).size(), 1); // the same document each time
        ASSERT_EQ(env().prompts.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_TRUE(env().prompts.first().contains("Function Name: SendNewAlarmsToEmailEngine"));
            EXPECT_TRUE(env().prompts.first().contains("The name is not on the bus"));
            EXPECT_EQ(pushesDuringBox, 0);
            EXPECT_EQ(logText(env()).count("frmSiteSelection:SendNewAlarmsToEmailEngine"), 1);
        }
        EXPECT_EQ(forwarding.sendAlarmsToEmailTimer.isActive(), c.armed);
        EXPECT_FALSE(state.SendingAlarmsToEmail);
    }
    // The next hang-up arms it again and the rows, still 0, go then.
    EmailEngine::setObject(std::make_unique<ScriptedSender>());
    forwarding.ToggleSendAlarmsToEmailTimer(true);
    EXPECT_TRUE(forwarding.sendAlarmsToEmailTimer.isActive());
    forwarding.onTimer();
    EXPECT_EQ(count("[Alarm Data]", "[Sent To Email Engine] = 1"), 1);
}

// The repeated-alarm check has its own retry count: ten failures give its own report, and the run
// goes on (the current row then goes with the others); the timer stays armed.
TEST_F(Forwarding, AFailingRepeatCheckIsReportedAndTheRunGoesOn)
{
    EmailEngine::setObject(std::make_unique<ScriptedSender>());
    exec("CREATE TRIGGER refuse_repeat BEFORE UPDATE OF [Sent To Email Engine] ON [Alarm Data] "
         "WHEN NEW.[Sent To Email Engine] = 3 AND OLD.[Priority Code] = '3' BEGIN SELECT RAISE(ABORT, 'locked row'); END");
    const qint64 history = addAlarm(12, 1, kT0, "02", "05", "2", "1");
    const qint64 current = addAlarm(12, 1, kT0.addSecs(30), "02", "05", "2", "3");
    state.DialInSiteID = 12;
    forwarding.ToggleSendAlarmsToEmailTimer(true);
    forwarding.SetSendAlarmsToEmailTimerInterval(60000);
    forwarding.onTimer();
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().contains("Function Name: CheckForDuplicateAlarms"));
    EXPECT_TRUE(env().prompts.first().contains("locked row"));
    EXPECT_EQ(env().pauses.size(), 9);
    EXPECT_EQ(mark(history), 1);
    EXPECT_EQ(mark(current), 1);
    EXPECT_TRUE(forwarding.sendAlarmsToEmailTimer.isActive());
}

// The object is made once: a second connect says so and keeps it; one that cannot be made ends
// the program with the ProgID in a stop box.
TEST_F(Forwarding, TheSenderObjectIsMadeOnceOrTheProgramEnds)
{
    connectSender();
    ISenderApi *first = EmailEngine::object();
    EmailEngine::ConnectToEmailEngine();
    EXPECT_EQ(EmailEngine::object(), first);
    EXPECT_EQ(env().prompts, QStringList({"Already Connected To E-mail!"}));
    EXPECT_TRUE(ended.isEmpty());

    EmailEngine::Release();
    env().prompts.clear();
    EmailEngine::setSenderProgram(env().path("no such program"));
    EmailEngine::ConnectToEmailEngine();
    EXPECT_EQ(EmailEngine::object(), nullptr);
    // The box names the object, then why the sender could not be started.
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().startsWith("Could not create the instance for: ombrix_eMS.clsSenderApi\n\n"))
        << env().prompts.first().toStdString();
    EXPECT_EQ(ended, QList<int>({1}));
}
