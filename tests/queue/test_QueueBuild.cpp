/*
 * Checks how PollDB turns schedule rows and site rows into rows of [Polling Queue]. The tests seed
 * [Site Setup] and [Collection-Type Setup Information], mostly freeze the clock, and then call a
 * rebuild for a whole type or the per-site builders, which are handed the console, box and
 * collected values. Both ways must give the same rows. A true result means that no error occurred,
 * not that rows were written.
 */
#include "PollDB.h"
#include "QueueFixture.h"
#include <QFile>

class QueueBuild : public QueueTest {
protected:
    // The values run: site, type, console, box, collected and, where given, removed. Site 14 has a
    // box, written with a leading blank, but no collected data; 15 has neither, 16 is removed and
    // 17 holds NULLs. Site 1 gets the type as well, to show that it is not queued.
    void sitesOfEveryKind(int type)
    {
        addSite({10, type, "3", "0", -1});
        addSite({11, type, "C", "0", -1});
        addSite({12, type, "B", "", -1});
        addSite({13, type, "2", "1", -1});
        addSite({14, type, "2", " 2 (box)", 0});
        addSite({15, type, "2", "0", 0});
        addSite({16, type, "2", "1", -1, -1});
        addSite({17, type, "d", QVariant(), QVariant()});
        addSite({18, type, "d", "0", -1});
        exec("UPDATE [Site Setup] SET [Collection Type Id] = ? WHERE [Site ID] = 1", {type});
    }
    void everyKind(int type, const QString &period)
    {
        for (const char *kind : {"0", "1", "2", "3", "5", "6", "7", "9", "12", "14", "15", "16", "23", "101"}) {
            ScheduleRow r;
            r.type = type;
            r.dataType = QString::fromLatin1(kind);
            r.period = period;
            addSchedule(r);
        }
    }
    QStringList kindsBySite()
    {
        QStringList out;
        QSqlQuery q(OmbrixADODB::MainConnection());
        // The inner query sorts the kinds as numbers before they are joined; as text, 101 would
        // come before 3. Sites without queue rows do not appear in the result.
        q.exec("SELECT [Site ID], group_concat([Data Type], ',') FROM (SELECT * FROM [Polling Queue]"
               " ORDER BY [Site ID], CAST([Data Type] AS INTEGER)) GROUP BY [Site ID] ORDER BY [Site ID]");
        while (q.next())
            out << q.value(0).toString() + ":" + q.value(1).toString();
        return out;
    }
};

TEST_F(QueueBuild, DataKindsBySiteConsoleBoxAndSetUp)
{
    sitesOfEveryKind(2);
    everyKind(2, "1");
    everyKind(2, "7");
    freeze("2026-12-14 10:00:00");
    // Each kind appears twice because it is scheduled with period 1 and with period 7. Site 13,
    // with console 2 and a box, gets all 14 kinds, while site 14 gets just 14, 15 and 16. Console
    // d is treated like console 3.
    const QStringList expected = {
        "10:1,1,3,3,5,5,9,9,101,101",
        "11:0,0,1,1,2,2,3,3,5,5,9,9,101,101",
        "12:1,1,5,5,7,7,101,101",
        "13:0,0,1,1,2,2,3,3,5,5,6,6,7,7,9,9,12,12,14,14,15,15,16,16,23,23,101,101",
        "14:14,14,15,15,16,16",
        "18:1,1,3,3,5,5,9,9,101,101",
    };
    ASSERT_TRUE(PollDB::RebuildTypeQueue(2));
    EXPECT_EQ(kindsBySite(), expected);

    // The per-site builders give the same rows.
    exec("DELETE FROM [Polling Queue]");
    struct Site { int id; const char *console; bool box, collected; } sites[] = {
        {10, "3", false, true}, {11, "C", false, true}, {12, "B", false, true}, {13, "2", true, true},
        {14, "2", true, false}, {15, "2", false, false}, {18, "d", false, true}, {1, "2", true, true}};
    // The first call gives the rows of period 1 and the second those of period 7, so it takes both
    // to match the rebuild.
    for (const Site &s : sites) {
        EXPECT_TRUE(PollDB::InsertPeriodicQueueItems(2, s.id, s.console, s.box, s.collected));
        EXPECT_TRUE(PollDB::InsertMonthlyQueueItems(2, s.id, s.console, s.box, s.collected));
    }
    EXPECT_EQ(kindsBySite(), expected);

    exec("DELETE FROM [Polling Queue]");
    EXPECT_TRUE(PollDB::RebuildMonthlyQueue(2));
    EXPECT_EQ(count("[Polling Queue]", "[Period] <> '7'"), 0);
    // One monthly row for each kind of sites 10, 11, 12, 13, 14 and 18, which is half of each list
    // above and 38 in all.
    EXPECT_EQ(count("[Polling Queue]"), 5 + 7 + 4 + 14 + 3 + 5);
}

TEST_F(QueueBuild, RowsCarryTheirScheduleRowAndFirstDueTimes)
{
    addSite({30, 3, "2", "0", -1});
    // Seconds are dropped, so times count from 14:07: period 1 gives 14:12 and period 3 gives
    // 14:37. Minute 30 is still ahead in this hour, while minute 05 has passed and moves to 15:05.
    // Daily at 02:07 PM falls in the current minute and is still due today. In the last case day 0
    // leaves the choice to code 2, the first Tuesday; 1 December has passed, so it is 5 January.
    struct Case { const char *period, *minutes, *time, *dow; int dom; const char *due; } cases[] = {
        {"1", "00", "08:00 AM", "0", 0, "2026-12-16 14:12:00"},
        {"3", "00", "08:00 AM", "0", 0, "2026-12-16 14:37:00"},
        {"4", "30", "08:00 AM", "0", 0, "2026-12-16 14:30:00"},
        {"4", "05", "08:00 AM", "0", 0, "2026-12-16 15:05:00"},
        {"5", "00", "06:00 PM", "0", 0, "2026-12-16 18:00:00"},
        {"5", "00", "02:07 PM", "0", 0, "2026-12-16 14:07:00"},
        {"6", "00", "08:00 AM", "1", 0, "2026-12-21 08:00:00"},
        {"7", "00", "09:00 AM", "0", 31, "2026-12-31 09:00:00"},
        {"7", "00", "09:00 AM", "2", 0, "2027-01-05 09:00:00"},
    };
    QMap<qint64, QString> dueBySchedule;
    for (const Case &c : cases) {
        ScheduleRow r;
        r.type = 3;
        r.period = c.period;
        r.minutesPast = c.minutes;
        r.timeOfDay = c.time;
        r.dayOfWeek = c.dow;
        r.dayOfMonth = c.dom;
        r.retries = 4;
        r.storage = "2";
        dueBySchedule[addSchedule(r)] = c.due;
    }
    freeze("2026-12-16 14:07:40"); // a Wednesday
    ASSERT_TRUE(PollDB::RebuildTypeQueue(3));
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.exec("SELECT [Collection Type Id], [Date & time], [Attempts], [Poll in Process], [Current Item Polling],"
           " [Last Attempt], [Retries], [Storage Type], [Period] FROM [Polling Queue]");
    int rows = 0;
    while (q.next()) {
        ++rows;
        // In the queue this column holds the ID of the schedule row, not the type number, so each
        // queue row can be matched to its case.
        const qint64 sched = q.value(0).toLongLong();
        ASSERT_TRUE(dueBySchedule.contains(sched));
        EXPECT_EQ(iso(q.value(1)), dueBySchedule[sched]) << "period " << q.value(8).toString().toStdString();
        EXPECT_EQ(q.value(2).toInt() + q.value(3).toInt() + q.value(4).toInt(), 0);
        EXPECT_EQ(iso(q.value(5)), "1999-01-01 00:00:00");
        EXPECT_EQ(q.value(6).toInt(), 4);
        EXPECT_EQ(q.value(7).toString(), "2");
    }
    // Without this count the test would also pass if rows were missing, since the loop checks just
    // those it finds.
    EXPECT_EQ(rows, int(std::size(cases)));
}

TEST_F(QueueBuild, RebuildReplacesRowsOfActiveSitesOnly)
{
    addSite({40, 4, "2", "0", -1});
    addSite({41, 4, "2", "0", -1, -1}); // removed
    addSite({42, 5, "2", "0", -1});     // another type
    ScheduleRow r;
    r.type = 4;
    addSchedule(r);
    // This row names schedule 999, which is not part of type 4, so old rows must be found by their
    // site to be cleared.
    addQueueRow(40, "2026-12-01 00:00:00", "9", "1", 999, 3, 0, 1); // in process, of a type used before
    addQueueRow(41, "2026-12-01 00:00:00");
    addQueueRow(42, "2026-12-01 00:00:00");
    freeze("2026-12-14 10:00:00");
    ASSERT_TRUE(PollDB::RebuildTypeQueue(4));
    EXPECT_EQ(queueRows(), QStringList({"40:5@2026-12-14 10:05:00", "41:5@2026-12-01 00:00:00", "42:5@2026-12-01 00:00:00"}));
}

TEST_F(QueueBuild, AFailedRebuildKeepsTheOldRows)
{
    addSite({45, 4, "2", "0", -1});
    ScheduleRow r;
    r.type = 4;
    addSchedule(r);
    addQueueRow(45, "2026-12-01 00:00:00");
    // The old rows have to give way to new ones, so when the insert fails their removal must be
    // undone too.
    exec("CREATE TRIGGER no_queue BEFORE INSERT ON [Polling Queue] BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_FALSE(PollDB::RebuildTypeQueue(4));
    EXPECT_EQ(queueRows(), QStringList({"45:5@2026-12-01 00:00:00"}));
    exec("DROP TRIGGER no_queue");
    freeze("2026-12-14 10:00:00");
    EXPECT_TRUE(PollDB::RebuildTypeQueue(4));
    EXPECT_EQ(queueRows(), QStringList({"45:5@2026-12-14 10:05:00"}));
}

TEST_F(QueueBuild, MonthlyRowsOnlyForSitesOfThatType)
{
    addSite({50, 6, "2", "0", -1});
    ScheduleRow r;
    r.type = 7;
    r.period = "7";
    r.dayOfMonth = 1;
    addSchedule(r);
    freeze("2026-12-14 10:00:00");
    // The site has type 6 but type 7 is asked for. That is no error: both builders return true and
    // add nothing.
    EXPECT_TRUE(PollDB::InsertMonthlyQueueItems(7, 50, "2", false, true));
    EXPECT_TRUE(PollDB::InsertPeriodicQueueItems(7, 50, "2", false, true));
    EXPECT_EQ(count("[Polling Queue]"), 0);
    EXPECT_TRUE(PollDB::RebuildMonthlyQueue(6)); // a type without monthly rows
    EXPECT_EQ(count("[Polling Queue]"), 0);
}

TEST_F(QueueBuild, WideIdsAndUnusableScheduleRowsLeftOut)
{
    // The site, type and schedule numbers are all above 32767, so a signed 16-bit integer on the
    // way would spoil them.
    addSite({90000, 70000, "2", "0", -1});
    ScheduleRow good;
    good.type = 70000;
    const qint64 goodId = addSchedule(good);
    exec("UPDATE [Collection-Type Setup Information] SET [ID] = 50000 WHERE [ID] = ?", {goodId});
    // Code 40 lies beyond the last monthly rule, 34, and the hourly row below has no minutes. Each
    // is logged and skipped, while the good row is still queued and the rebuild returns true.
    ScheduleRow bad = good;
    bad.period = "7";
    bad.dayOfWeek = "40";
    addSchedule(bad);
    ScheduleRow badHour = good;
    badHour.period = "4";
    badHour.minutesPast = "";
    addSchedule(badHour);
    freeze("2026-12-14 10:00:00");
    ASSERT_TRUE(PollDB::RebuildTypeQueue(70000));
    EXPECT_EQ(queueRows(), QStringList({"90000:5@2026-12-14 10:05:00"}));
    EXPECT_EQ(scalar("SELECT [Collection Type Id] FROM [Polling Queue]").toLongLong(), 50000);
    QFile log(env().path("log/test_queue_log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("Invalid monthly rule code 40"));
    EXPECT_TRUE(text.contains("Invalid minutes past the hour"));
}
