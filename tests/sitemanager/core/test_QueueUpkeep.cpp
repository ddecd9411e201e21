/*
 * Tests the upkeep of the polling queue: building it from the schedules, moving an idle item to
 * its next time, and clearing out rows and flags. The clock is frozen before times are computed,
 * so the expected due times are exact. The build joins sites to the schedules of their collection
 * type and leaves out data types that a site's console can't take. Rows that are being collected
 * are protected throughout, and a failed statement has to come back as false with a report.
 */
#include "PollDB.h"
#include "QueueFixture.h"
#include "QueueUpkeep.h"
#include "SiteSetupRecord.h"

namespace {
// Holds the Qt messages caught during a build. The message handler is a plain function without a
// state of its own, so the list is reached through this one.
QStringList &driverNotices()
{
    static QStringList notices;
    return notices;
}
void keepNotice(QtMsgType, const QMessageLogContext &, const QString &text) { driverNotices() << text; }
}

class QueueUpkeep : public QueueTest {
protected:
    // Sorted as numbers, because as text "101" would come before "5".
    QStringList kinds(qint32 site)
    {
        QStringList out;
        QSqlQuery q(OmbrixADODB::MainConnection());
        q.prepare("SELECT [Data Type] FROM [Polling Queue] WHERE [Site ID] = ? ORDER BY CAST([Data Type] AS INTEGER)");
        q.addBindValue(site);
        q.exec();
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // One number serves as command number and data type. A null QVariant stores NULL, which is
    // tested apart from an empty text.
    void command(int dataType, const QVariant &text)
    {
        exec("INSERT INTO [CustomCommands] ([Command_Number], [Command_Name], [Command], [DataType]) VALUES (?, ?, ?, ?)",
             {dataType, QString("Set %1").arg(dataType), text, dataType});
    }
};

TEST_F(QueueUpkeep, BuildTimesAtFrozenClocks)
{
    // Period 4 is hourly at the given minute: at 10:50, minute 15 gives 11:15 and minute 55 gives
    // 10:55, while minute 0 is placed at minute 1. Period 5 is daily and goes to tomorrow once the
    // time has passed. Period 6 is weekly, with 1 for Monday and 5 for Friday. Periods 1 and 3 add
    // 5 and 30 minutes to the current minute, so 10:20:40 becomes 10:25:00 and 10:50:00.
    struct Case { const char *now, *period, *minutes, *time, *dow, *due; } cases[] = {
        {"2026-12-16 10:50:00", "4", "15", "", "0", "2026-12-16 11:15:00"},
        {"2026-12-16 10:50:00", "4", "55", "", "0", "2026-12-16 10:55:00"},
        {"2026-12-16 23:30:00", "4", "00", "", "0", "2026-12-17 00:01:00"},
        {"2026-12-16 00:00:20", "4", "00", "", "0", "2026-12-16 00:01:00"},
        {"2026-12-16 10:20:00", "5", "", "08:00 AM", "0", "2026-12-17 08:00:00"},
        {"2026-12-16 10:20:00", "5", "", "11:00 AM", "0", "2026-12-16 11:00:00"},
        {"2026-12-16 10:20:00", "6", "", "08:00 AM", "1", "2026-12-21 08:00:00"}, // a Wednesday
        {"2026-12-16 10:20:00", "6", "", "08:00 AM", "5", "2026-12-18 08:00:00"},
        {"2026-12-16 10:20:40", "1", "", "", "0", "2026-12-16 10:25:00"},
        {"2026-12-16 10:20:40", "3", "", "", "0", "2026-12-16 10:50:00"},
    };
    addSite({30, 3, "2", "0", -1});
    for (const Case &c : cases) {
        // A schedule left from the case before would add a second row to the queue.
        exec("DELETE FROM [Collection-Type Setup Information]");
        ScheduleRow r;
        r.type = 3;
        r.period = c.period;
        r.minutesPast = c.minutes;
        r.timeOfDay = c.time;
        r.dayOfWeek = c.dow;
        addSchedule(r);
        freeze(c.now);
        ASSERT_TRUE(PollDB::DeleteAllQueueItems());
        driverNotices().clear();
        // Swapped in just for the build and put back before the checks, so that messages from
        // elsewhere are neither caught nor swallowed.
        const QtMessageHandler before = qInstallMessageHandler(keepNotice);
        PollDB::BuildPollingQueue();
        qInstallMessageHandler(before);
        EXPECT_EQ(queueRows(), QStringList({QString("30:5@") + c.due})) << c.now << " period " << c.period;
        // The build is one unit that the type's rebuild joins: no statement failed, none was retried.
        EXPECT_TRUE(driverNotices().isEmpty()) << driverNotices().value(0).toStdString();
        EXPECT_TRUE(env().pauses.isEmpty()) << env().pauses.size() << " retries";
        EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.value(0).toStdString();
    }
}

TEST_F(QueueUpkeep, BuildKeepsNonM2CustomSetsOffJqxM2Consoles)
{
    // 101 consists of two accepted codes, 102 has a second code that isn't accepted, 103 ends in
    // an empty part and 104 has no text. 105 is scheduled below without any command row.
    command(101, "1A0&&140");
    command(102, "1A0&&i20100");
    command(103, "1A0&&");
    command(104, QVariant());
    for (const char *kind : {"0", "1", "3", "5", "9", "14", "101", "102", "103", "104", "105"}) {
        ScheduleRow r;
        r.type = 8;
        r.dataType = kind;
        addSchedule(r);
    }
    ScheduleRow monthly;
    monthly.type = 8;
    monthly.dataType = "7";
    monthly.period = "7";
    monthly.dayOfMonth = 20;
    addSchedule(monthly);
    ScheduleRow other; // another collection type's set does not count
    other.type = 9;
    other.dataType = "101";
    addSchedule(other);
    command(106, "i20100");
    other.dataType = "106";
    addSchedule(other);

    // The fields after the id are collection type, console code, box flag and collected flag, with
    // a removed flag at the end where given.
    addSite({40, 8, "B", "0", -1});
    addSite({41, 8, "2", "0", -1});
    addSite({42, 8, "B", "1", 0});  // a box site never collected: box kinds only
    addSite({43, 8, "B", "0", 0});  // neither: nothing
    addSite({44, 8, "B", "0", -1, -1}); // removed
    addSite({45, 9, "B", "0", -1});
    // Site 1 gets a schedule and the collected flag like the others, yet it must stay out of the
    // queue.
    exec("UPDATE [Site Setup] SET [Collection Type Id] = 8, [Site Set Up Collected] = -1 WHERE [Site ID] = 1");
    // The current site is shared state; emptied, it can't lend its values to the sites being
    // built.
    CurrentSite() = SiteSetupRecord();
    freeze("2026-12-16 10:00:00");
    PollDB::BuildPollingQueue();
    // Console code B drops 0, 3, 9 and the custom sets other than 101. Site 41 with code 2 keeps
    // them, whatever their commands say. Kind 14 goes to the box site alone.
    EXPECT_EQ(kinds(40), QStringList({"1", "5", "7", "101"}));
    EXPECT_EQ(kinds(41), QStringList({"0", "1", "3", "5", "7", "9", "101", "102", "103", "104", "105"}));
    EXPECT_EQ(kinds(42), QStringList({"14"}));
    EXPECT_EQ(kinds(43), QStringList());
    EXPECT_EQ(kinds(44), QStringList());
    EXPECT_EQ(kinds(45), QStringList({"101"}));
    EXPECT_EQ(kinds(1), QStringList());
    // New rows start idle, with no attempts and a last attempt far in the past.
    EXPECT_EQ(count("[Polling Queue]", "[Attempts] <> 0 OR [Poll in Process] <> 0 OR [Current Item Polling] <> 0"
                                       " OR [Last Attempt] <> '1999-01-01 00:00:00'"), 0);
}

TEST_F(QueueUpkeep, M2CustomSets)
{
    command(101, "1A0&&140");
    command(102, "1A0&&i20100");
    command(103, "1A0&&");
    command(104, "");
    command(105, QVariant());
    command(106, "1a0");
    // Every part between the && signs has to qualify: 102 shares its first part with 101 and still
    // fails. Lower case, an empty or NULL text and a missing row (107) count as no.
    const std::pair<int, bool> cases[] = {{101, true}, {102, false}, {103, false}, {104, false},
                                          {105, false}, {106, false}, {107, false}};
    for (const auto &[kind, m2] : cases)
        EXPECT_EQ(PollDB::IsM2CustomDataType(kind), m2) << kind;
    EXPECT_TRUE(PollDB::IsM2CommandCode("AD0"));
    EXPECT_FALSE(PollDB::IsM2CommandCode("110"));
}

TEST_F(QueueUpkeep, RescheduleAtFrozenClocks)
{
    ScheduleRow hourly30;
    hourly30.period = "4";
    hourly30.minutesPast = "30";
    const qint64 h30 = addSchedule(hourly30);
    ScheduleRow hourly0 = hourly30;
    hourly0.minutesPast = "0";
    const qint64 h0 = addSchedule(hourly0);
    ScheduleRow noMinutes = hourly30;
    noMinutes.minutesPast = "";
    const qint64 hNone = addSchedule(noMinutes);
    ScheduleRow monthly;
    monthly.period = "7";
    monthly.dayOfMonth = 31;
    monthly.timeOfDay = "09:00 AM";
    const qint64 m = addSchedule(monthly);
    // Short periods count from now without the seconds: 10:07:30 gives 10:12, 10:17 and 10:37.
    // Daily and weekly items keep their time of day: due on the 2nd at 08:00 and weekly, the next
    // time after the 16th at 10:00 is the 23rd. Monthly on day 31 goes from April to 31 May, as
    // April has no such day. An hourly schedule without minutes can't be computed, so the call
    // returns false and the row stays. Period 0 changes nothing but succeeds.
    struct Case { const char *now, *due; int period; qint64 sched; bool ok; const char *next; } cases[] = {
        {"2026-12-16 23:10:00", "2026-12-16 23:00:00", 4, h30, true, "2026-12-16 23:30:00"},
        {"2026-12-16 23:40:00", "2026-12-16 23:00:00", 4, h30, true, "2026-12-17 00:30:00"},
        {"2026-12-16 14:30:10", "2026-12-16 14:30:00", 4, h30, true, "2026-12-16 15:30:00"},
        {"2026-12-16 23:40:00", "2026-12-16 23:00:00", 4, h0, true, "2026-12-17 00:01:00"},
        {"2026-12-16 23:40:00", "2026-12-16 23:00:00", 4, hNone, false, "2026-12-16 23:00:00"},
        {"2026-12-16 10:07:30", "2026-12-16 10:00:00", 1, 0, true, "2026-12-16 10:12:00"},
        {"2026-12-16 10:07:30", "2026-12-16 10:00:00", 2, 0, true, "2026-12-16 10:17:00"},
        {"2026-12-16 10:07:30", "2026-12-16 10:00:00", 3, 0, true, "2026-12-16 10:37:00"},
        {"2026-12-16 10:00:00", "2026-12-17 08:00:00", 5, 0, true, "2026-12-18 08:00:00"}, // not due yet: the next one is skipped
        {"2026-12-16 10:00:00", "2026-12-13 08:00:00", 5, 0, true, "2026-12-17 08:00:00"}, // overdue: skipped too
        {"2026-12-16 07:00:00", "2026-12-13 08:00:00", 5, 0, true, "2026-12-16 08:00:00"},
        {"2026-12-16 10:00:00", "2026-12-02 08:00:00", 6, 0, true, "2026-12-23 08:00:00"},
        {"2026-12-16 10:00:00", "2026-12-14 08:00:00", 6, 0, true, "2026-12-21 08:00:00"},
        {"2026-04-10 10:00:00", "2026-04-01 09:00:00", 7, m, true, "2026-05-31 09:00:00"},
        {"2026-12-16 10:00:00", "2026-12-16 09:00:00", 0, 0, true, "2026-12-16 09:00:00"},
    };
    for (const Case &c : cases) {
        // Starts with two attempts and the in-process flag set, a sum of 3 that shows below
        // whether the row was touched.
        const qint64 id = addQueueRow(50, c.due, "5", QString::number(c.period), c.sched, 3, 2, 1);
        freeze(c.now);
        EXPECT_EQ(PollDB::RescheduleIdleItemFromNow(id, c.period, c.sched), c.ok) << c.now << " period " << c.period;
        EXPECT_EQ(dueOf(id), c.next) << c.now << " period " << c.period;
        // A moved row is reset to idle with no attempts; a row that keeps its due time keeps its
        // counters too.
        const bool moved = QString(c.next) != c.due;
        EXPECT_EQ(scalar("SELECT [Attempts] + [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {id}).toInt(),
                  moved ? 0 : 3) << c.now << " period " << c.period;
    }
}

TEST_F(QueueUpkeep, TheItemBeingCollectedIsNeverRescheduled)
{
    ScheduleRow monthly;
    monthly.period = "7";
    monthly.dayOfMonth = 1;
    const qint64 m = addSchedule(monthly);
    freeze("2026-12-16 10:00:00");
    for (int period : {1, 4, 5, 6, 7}) {
        const qint64 id = addQueueRow(51, "2026-12-16 09:00:00", "5", QString::number(period), m, 3, 1, 1);
        // Current Item Polling is what blocks the move. Poll in Process alone doesn't, as the
        // cases of the test before show.
        exec("UPDATE [Polling Queue] SET [Current Item Polling] = 1 WHERE [ID] = ?", {id});
        EXPECT_TRUE(PollDB::IsQueueItemBeingPolled(id));
        // Leaving the row alone counts as success, so a caller can't take it for a failed
        // statement.
        EXPECT_TRUE(PollDB::RescheduleIdleItemFromNow(id, period, m)) << period;
        EXPECT_EQ(dueOf(id), "2026-12-16 09:00:00") << period;
    }
}

TEST_F(QueueUpkeep, CleanUpsSparePollersRows)
{
    addSite({60, 3, "2", "0", -1});
    addQueueRow(60, "2026-12-01 00:00:00");
    // In process, so neither clean-up may take it, nor its counterpart of site 61 below.
    const qint64 busy = addQueueRow(60, "2026-12-01 00:00:00", "9", "1", 0, 3, 1, 1);
    addQueueRow(61, "2026-12-01 00:00:00");                  // no [Site Setup] row
    addQueueRow(61, "2026-12-01 00:00:00", "9", "1", 0, 3, 1, 1);
    EXPECT_TRUE(PollDB::DeleteSiteQueueItems(60));
    EXPECT_TRUE(PollDB::DeleteOrphanQueueItems());
    EXPECT_EQ(queueRows(), QStringList({"60:9@2026-12-01 00:00:00", "61:9@2026-12-01 00:00:00"}));
    // Sets the second flag as well, so that the reset has both to clear.
    exec("UPDATE [Polling Queue] SET [Current Item Polling] = 1");
    EXPECT_TRUE(PollDB::ResetAllInProcessFlags());
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] <> 0 OR [Current Item Polling] <> 0"), 0);
    EXPECT_EQ(PollDB::GetQueueItemPeriod(busy, "9"), 1);
    // -99 means that no row has this id together with this data type; the text is compared as a
    // value. The 0 further down is a real answer from an existing row.
    EXPECT_EQ(PollDB::GetQueueItemPeriod(busy, "5"), -99);
    EXPECT_EQ(PollDB::GetQueueItemPeriod(busy, "9' OR '1'='1"), -99);
    EXPECT_EQ(PollDB::GetQueueItemCollectionTypeId(busy), 0);
    EXPECT_EQ(PollDB::GetQueueItemCollectionTypeId(999999), -99);
    EXPECT_FALSE(PollDB::IsQueueItemBeingPolled(busy));
}

TEST_F(QueueUpkeep, AFailedStatementIsReportedAsAFailure)
{
    addQueueRow(62, "2026-12-01 00:00:00");
    const qint64 id = addQueueRow(62, "2026-12-01 00:00:00", "5", "1");
    // These triggers fire for a row that is touched, so the queue must hold some. Site 62 has no
    // setup row, which makes its rows orphans and gives both deletions something to fail on.
    exec("CREATE TRIGGER no_delete BEFORE DELETE ON [Polling Queue] BEGIN SELECT RAISE(ABORT, 'busy'); END");
    exec("CREATE TRIGGER no_update BEFORE UPDATE ON [Polling Queue] BEGIN SELECT RAISE(ABORT, 'busy'); END");
    freeze("2026-12-16 10:00:00");
    EXPECT_FALSE(PollDB::DeleteSiteQueueItems(62));
    EXPECT_FALSE(PollDB::DeleteOrphanQueueItems());
    EXPECT_FALSE(PollDB::ResetAllInProcessFlags());
    EXPECT_FALSE(PollDB::RescheduleIdleItemFromNow(id, 1, 0));
    // One report for each of the four failed calls.
    EXPECT_EQ(env().prompts.size(), 4);
    EXPECT_EQ(count("[Polling Queue]"), 2);
}
