/*
 * Checks how rows of [Polling Queue] become due, are taken up, counted and moved on. A test
 * inserts rows, freezes the clock, calls PollDB and reads the columns back by SQL. A row becomes
 * due at its minute, is marked in process, has its attempts counted, and is then given a new due
 * time with its flags and attempts back at zero. It is exhausted once its attempts exceed its
 * retries, and some functions then pass over it. Failures show up as a false result, or through
 * the optional ok argument where the result alone would be ambiguous.
 */
#include "PollDB.h"
#include "QueueFixture.h"

class PollQueue : public QueueTest {};

// Due times are compared by the minute: at 10:05:00 the row stored as 10:05:30 is already due,
// whereas at 10:04:59 neither row is.
TEST_F(PollQueue, RowIsDueFromTheFirstSecondOfItsMinute)
{
    addQueueRow(7, "2026-12-14 10:05:00");
    addQueueRow(7, "2026-12-14 10:05:30"); // a stored time with seconds is due in its minute too
    freeze("2026-12-14 10:04:59");
    EXPECT_FALSE(PollDB::GetNextDueItem(7).Found);
    freeze("2026-12-14 10:05:00");
    EXPECT_TRUE(PollDB::MarkDueItemsInProcess(7));
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] = 1"), 2);
    freeze("2026-12-14 13:00:00");
    // Hours later the rows are still due, and being marked in process does not hide them from this
    // lookup.
    EXPECT_TRUE(PollDB::GetNextDueItem(7).Found);
}

// Rows with the same due time are ordered by data type as text, descending, so "5" comes before
// "23" and "10" before "1". The 09:55 row would come first by time, but it is skipped because it
// is not in process.
TEST_F(PollQueue, CurrentItemByDueTimeThenDataTypeTextDescending)
{
    for (const char *kind : {"1", "10", "23", "5", "9"})
        addQueueRow(3, "2026-12-14 10:00:00", QString::fromLatin1(kind), "1", 0, 3, 0, 1);
    addQueueRow(3, "2026-12-14 09:55:00", "2", "1", 0, 3, 0, 0); // not in process
    freeze("2026-12-14 10:01:00");
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        const PollingQueueItem item = PollDB::GetCurrentQueueItem(3, &ok);
        ASSERT_TRUE(ok && item.Found);
        EXPECT_GT(item.ID, 0);
        EXPECT_EQ(item.Period, 1);
        order << item.DataType;
        // Taking the row out of process is what lets the next pass see the following one.
        exec("UPDATE [Polling Queue] SET [Poll in Process] = 0 WHERE [ID] = ?", {item.ID});
    }
    EXPECT_EQ(order, QStringList({"9", "5", "23", "10", "1"}));
    EXPECT_FALSE(PollDB::GetCurrentQueueItem(3).Found);
}

// The second row wins with its last attempt in 1999, although the first has been due for longer.
// The third is older still, from 1998, but its 2 attempts exceed its 1 retry.
TEST_F(PollQueue, NextDueItemTakesOldestLastAttemptAndFillsOnlyItsFields)
{
    addQueueRow(4, "2026-12-14 09:00:00", "5", "1", 11, 3, 0, 0, "2026-12-14 09:40:00");
    addQueueRow(4, "2026-12-14 09:30:00", "4", "2", 12, 3, 0, 0, "1999-01-01 00:00:00");
    addQueueRow(4, "2026-12-14 09:30:00", "7", "2", 13, 1, 2, 0, "1998-01-01 00:00:00"); // exhausted
    freeze("2026-12-14 10:00:00");
    const PollingQueueItem item = PollDB::GetNextDueItem(4);
    ASSERT_TRUE(item.Found);
    EXPECT_EQ(item.DataType, "4");
    EXPECT_EQ(item.DateTime, at("2026-12-14 09:30:00"));
    // The row holds period 2 and schedule 12, yet these fields stay 0, so callers must not use
    // this item's ID or period to update the queue.
    EXPECT_EQ(item.ID, 0);
    EXPECT_EQ(item.Period, 0);
    EXPECT_EQ(item.CollectionTypeId, 0);
}

// With 3 retries, a row at 3 attempts is still counted up to 4. At 4 it is exhausted, and a second
// call succeeds without changing it.
TEST_F(PollQueue, AttemptsStopAtExhaustionAndMarkersDifferOnExhaustedRows)
{
    const qint64 id = addQueueRow(5, "2026-12-14 09:00:00", "5", "1", 0, 3, 3);
    freeze("2026-12-14 10:00:20");
    EXPECT_TRUE(PollDB::CountSiteAttempt(5));
    EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {id}).toInt(), 4);
    EXPECT_TRUE(PollDB::CountSiteAttempt(5));
    EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {id}).toInt(), 4);

    // MarkDueItemsInProcess passes over the exhausted row but still returns true, whereas
    // MarkSiteItemsInProcess marks it.
    EXPECT_TRUE(PollDB::MarkDueItemsInProcess(5));
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] = 1"), 0);
    EXPECT_TRUE(PollDB::MarkSiteItemsInProcess(5));
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] = 1"), 1);
    // The last attempt is written one minute ahead of the frozen 10:00:20.
    EXPECT_EQ(iso(scalar("SELECT [Last Attempt] FROM [Polling Queue] WHERE [ID] = ?", {id})), "2026-12-14 10:01:20");

    // Marking a single item as polling counts an attempt without regard to exhaustion, so 4
    // becomes 5.
    EXPECT_TRUE(PollDB::MarkItemPolling(id));
    EXPECT_EQ(scalar("SELECT [Attempts] || ',' || [Current Item Polling] FROM [Polling Queue] WHERE [ID] = ?", {id})
                  .toString(), "5,1");
}

// The held row goes from in process 1, current 1, attempts 2 to "002": both flags fall, while
// attempts, last attempt and due time stay. The idle row keeps its current flag because it was not
// in process.
TEST_F(PollQueue, ClearSiteInProcessTouchesOnlyFlagsOfRowsInProcess)
{
    const qint64 held = addQueueRow(6, "2026-12-14 09:00:00", "5", "1", 0, 3, 2, 1, "2026-12-14 09:01:00");
    const qint64 idle = addQueueRow(6, "2026-12-14 09:00:00", "4", "1", 0, 3, 1, 0);
    exec("UPDATE [Polling Queue] SET [Current Item Polling] = 1");
    EXPECT_TRUE(PollDB::ClearSiteInProcess(6));
    EXPECT_EQ(scalar("SELECT [Poll in Process] || [Current Item Polling] || [Attempts] FROM [Polling Queue] WHERE [ID] = ?",
                     {held}).toString(), "002");
    EXPECT_EQ(iso(scalar("SELECT [Last Attempt] FROM [Polling Queue] WHERE [ID] = ?", {held})), "2026-12-14 09:01:00");
    EXPECT_EQ(dueOf(held), "2026-12-14 09:00:00");
    EXPECT_EQ(scalar("SELECT [Current Item Polling] FROM [Polling Queue] WHERE [ID] = ?", {idle}).toInt(), 1);
    // The idle row still has its current flag set, and that alone does not count as a poll in
    // process.
    EXPECT_FALSE(PollDB::IsAnyPollInProcess());
    PollDB::MarkItemCurrent(idle);
    exec("UPDATE [Polling Queue] SET [Poll in Process] = 1 WHERE [ID] = ?", {idle});
    EXPECT_TRUE(PollDB::IsAnyPollInProcess());
}

// Cut to sixteen bits, 70000 would become 4464 and the site's row would not be found.
TEST_F(PollQueue, SiteIdsAboveSixteenBits)
{
    addQueueRow(70000, "2026-12-14 09:00:00");
    freeze("2026-12-14 10:00:00");
    EXPECT_TRUE(PollDB::MarkSiteItemsInProcess(70000));
    EXPECT_TRUE(PollDB::GetCurrentQueueItem(70000).Found);
}

// The step is added to the old due time if that gives a future time, otherwise to the present. For
// period 1, 10:00 becomes 10:05 when it is 10:03:20, but at 10:07:42 it becomes 10:12, with the
// seconds dropped. The daily row follows the same rule: 08:00 today has passed, so it moves to
// 09:14 tomorrow. The hourly rows land on minute 15 of the current hour, 10:15, even though it is
// already 10:20.
TEST_F(PollQueue, ScheduleNextPollWritesWholeMinutesAndResetsTheRow)
{
    ScheduleRow hourly;
    hourly.period = "4";
    hourly.minutesPast = "15";
    const qint64 sched = addSchedule(hourly);
    struct Case { const char *period, *due, *now, *next; } cases[] = {
        {"1", "2026-12-14 10:00:00", "2026-12-14 10:07:42", "2026-12-14 10:12:00"},
        {"1", "2026-12-14 10:00:00", "2026-12-14 10:03:20", "2026-12-14 10:05:00"},
        {"4", "2026-12-14 09:15:00", "2026-12-14 10:20:00", "2026-12-14 10:15:00"},
        {"4", "2026-12-12 09:15:00", "2026-12-14 10:20:00", "2026-12-14 10:15:00"},
        {"5", "2026-12-13 08:00:00", "2026-12-14 09:14:33", "2026-12-15 09:14:00"},
    };
    for (const Case &c : cases) {
        const qint64 id = addQueueRow(8, c.due, "5", QString::fromLatin1(c.period), sched, 3, 2, 1);
        exec("UPDATE [Polling Queue] SET [Current Item Polling] = 1 WHERE [ID] = ?", {id});
        freeze(c.now);
        EXPECT_TRUE(PollDB::ScheduleNextPoll(id, QString::fromLatin1(c.period).toInt(), sched));
        EXPECT_EQ(dueOf(id), c.next) << c.period << " " << c.now;
        // In process, attempts and current start at 1, 2 and 1, so "000" shows that all three were
        // reset.
        EXPECT_EQ(scalar("SELECT [Poll in Process] || [Attempts] || [Current Item Polling] FROM [Polling Queue]"
                         " WHERE [ID] = ?", {id}).toString(), "000");
    }
    // Unusable input changes nothing and says so.
    const qint64 id = addQueueRow(8, "2026-12-14 09:15:00", "5", "4", sched + 100);
    // The three refusals are, in order, a schedule row that does not exist, a period of 0 and a
    // queue row that does not exist.
    EXPECT_FALSE(PollDB::ScheduleNextPoll(id, 4, sched + 100));
    EXPECT_FALSE(PollDB::ScheduleNextPoll(id, 0, sched));
    EXPECT_FALSE(PollDB::ScheduleNextPoll(id + 100, 1, sched));
    EXPECT_EQ(dueOf(id), "2026-12-14 09:15:00");
}

// Here the old due time keeps its time of day. A daily row due yesterday moves to 08:00 today even
// though that has passed, and one already due tomorrow still moves on a day. The weekly row of 9
// November advances by five whole weeks to 14 December, so its weekday is kept. Period 0 succeeds
// and leaves the time alone, while ScheduleNextPoll refuses it.
TEST_F(PollQueue, RescheduleFromNowByPeriod)
{
    ScheduleRow hourly;
    hourly.period = "4";
    hourly.minutesPast = "15";
    const qint64 sched = addSchedule(hourly);
    freeze("2026-12-14 10:20:00");
    struct Case { int period; const char *due, *next; } cases[] = {
        {4, "2026-12-14 10:15:00", "2026-12-14 11:15:00"},
        {2, "2026-12-14 10:15:00", "2026-12-14 10:30:00"},
        {5, "2026-12-13 08:00:00", "2026-12-14 08:00:00"},
        {5, "2026-12-15 08:00:00", "2026-12-16 08:00:00"},
        {5, "2026-11-14 08:00:00", "2026-12-14 08:00:00"}, // long overdue: not due day after day
        {6, "2026-12-13 08:00:00", "2026-12-20 08:00:00"},
        {6, "2026-11-09 08:00:00", "2026-12-14 08:00:00"},
        {0, "2026-12-13 08:00:00", "2026-12-13 08:00:00"},
    };
    for (const Case &c : cases) {
        const qint64 id = addQueueRow(9, c.due, "5", QString::number(c.period), sched, 3, 2, 1);
        EXPECT_TRUE(PollDB::RescheduleFromNow(id, c.period, sched));
        EXPECT_EQ(dueOf(id), c.next) << c.period;
    }
    EXPECT_FALSE(PollDB::RescheduleFromNow(addQueueRow(9, "2026-12-14 10:15:00"), 4, sched + 50));
}

// The target is the month after the clock's, not after the row's old due time of January 2026. A
// day that month lacks falls back to its last day: 31 gives 30 April, and 30 gives 29 February in
// the leap year 2028. With a day of month of 0, the rule in [Day-of-Week] picks the day instead.
TEST_F(PollQueue, MonthlyRowsMoveToTheFollowingMonth)
{
    struct Case { int dom; const char *rule, *now, *next; } cases[] = {
        {31, "0", "2026-03-10 12:00:00", "2026-04-30 07:30:00"},
        {29, "0", "2027-01-05 12:00:00", "2027-02-28 07:30:00"},
        {30, "0", "2028-01-05 12:00:00", "2028-02-29 07:30:00"},
        {20, "0", "2026-05-02 06:00:00", "2026-06-20 07:30:00"},
        {5, "0", "2026-12-01 06:00:00", "2027-01-05 07:30:00"},
        {0, "34", "2026-12-01 06:00:00", "2027-01-30 07:30:00"},
    };
    for (const Case &c : cases) {
        ScheduleRow monthly;
        monthly.period = "7";
        monthly.dayOfMonth = c.dom;
        monthly.dayOfWeek = QString::fromLatin1(c.rule);
        monthly.timeOfDay = "07:30 AM";
        const qint64 sched = addSchedule(monthly);
        const qint64 id = addQueueRow(10, "2026-01-01 00:00:00", "5", "7", sched, 3, 4, 1);
        freeze(c.now);
        EXPECT_TRUE(PollDB::ScheduleNextPoll(id, 7, sched));
        EXPECT_EQ(dueOf(id), c.next) << c.now;
        EXPECT_EQ(scalar("SELECT [Poll in Process] || [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {id}).toString(), "00");
    }
}

// An unusable rule has to be noticed before anything is written: the due time stays as it was and
// the row remains in process.
TEST_F(PollQueue, MonthlyRuleOutOfRangeIsAnErrorAndLeavesTheRow)
{
    ScheduleRow bad;
    bad.period = "7";
    bad.dayOfWeek = "40";
    const qint64 sched = addSchedule(bad);
    const qint64 id = addQueueRow(11, "2026-01-01 00:00:00", "5", "7", sched, 3, 1, 1);
    freeze("2026-12-14 10:00:00");
    EXPECT_FALSE(PollDB::RescheduleFromNow(id, 7, sched));
    EXPECT_FALSE(PollDB::ScheduleMonthlyPoll(id, sched));
    EXPECT_FALSE(PollDB::ScheduleMonthlyPoll(id, sched + 9)); // no schedule row
    EXPECT_EQ(dueOf(id), "2026-01-01 00:00:00");
    EXPECT_EQ(scalar("SELECT [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {id}).toInt(), 1);
}

TEST_F(PollQueue, FailedStatementsAndReadsReportFailure)
{
    addQueueRow(12, "2026-12-14 09:00:00");
    exec("ALTER TABLE [Polling Queue] RENAME TO [Polling Queue Gone]");
    // Preset to true before each call, so that a false can only have been written by the call
    // itself.
    bool ok = true;
    EXPECT_FALSE(PollDB::MarkDueItemsInProcess(12));
    EXPECT_FALSE(PollDB::ClearSiteInProcess(12));
    EXPECT_FALSE(PollDB::GetCurrentQueueItem(12, &ok).Found);
    EXPECT_FALSE(ok);
    ok = true;
    // A false result would also mean that nothing is being polled; the ok argument is what tells a
    // failed read from that.
    EXPECT_FALSE(PollDB::IsAnyPollInProcess(&ok));
    EXPECT_FALSE(ok);
    ok = true;
    PollDB::GetSitesWithOpenItems(&ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(env().prompts.isEmpty()); // the access layer reported them
}

// Site 20 has two open rows but is listed once. Site 21's rows each fail for a different reason,
// and site 22 has an open row but is itself marked as removed.
TEST_F(PollQueue, SitesWithOpenItems)
{
    addSite({20});
    addSite({21});
    addSite({22, 2, "2", "0", -1, -1}); // removed
    addQueueRow(20, "2026-12-14 09:00:00");
    addQueueRow(20, "2026-12-14 09:05:00");
    addQueueRow(21, "2026-12-14 09:00:00", "5", "1", 0, 3, 0, 1); // in process
    addQueueRow(21, "2026-12-14 09:00:00", "4", "1", 0, 1, 2, 0); // exhausted
    addQueueRow(21, "2026-12-14 11:00:00");                       // not due
    addQueueRow(22, "2026-12-14 09:00:00");
    freeze("2026-12-14 10:00:00");
    EXPECT_EQ(PollDB::GetSitesWithOpenItems(), QList<qint32>{20});

    // Many sites, ids of several widths, each once and in order.
    QList<qint32> expected{20};
    // The widths are mixed because sorting or comparing IDs as text would go wrong here: "100"
    // comes before "48" as text but after it as a number.
    for (qint32 site : {48, 49, 50, 51, 99, 100, 101, 1000, 99999, 100000, 123456}) {
        addSite({site});
        addQueueRow(site, "2026-12-14 09:00:00");
        addQueueRow(site, "2026-12-14 09:30:00");
        expected << site;
    }
    for (qint32 site = 200; site < 260; ++site) {
        addSite({site});
        addQueueRow(site, "2026-12-14 09:59:00");
        expected << site;
    }
    // The 200s were appended after 123456, so the expected list needs sorting into numeric order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PollDB::GetSitesWithOpenItems(), expected);
}

// An hourly row made without a schedule row (Collection Type Id 0) moves on by the hour at the
// minute of its own due time, rather than staying due.
TEST_F(PollQueue, HourlyRowWithoutScheduleRowMovesOnAtItsOwnMinute)
{
    freeze("2026-12-14 10:20:00");
    const qint64 collected = addQueueRow(8, "2026-12-14 10:07:00", "5", "4", 0, 3, 2, 1);
    // A schedule ID of 0 is accepted as "no schedule", unlike a nonzero ID without a row, which is
    // refused. One hour on from 10:07 gives 11:07, which is after the clock's 10:20.
    EXPECT_TRUE(PollDB::ScheduleNextPoll(collected, 4, 0));
    EXPECT_EQ(dueOf(collected), "2026-12-14 11:07:00");
    // The path for a failed poll has to follow the same rule, or the row would come up again at
    // once.
    const qint64 failed = addQueueRow(8, "2026-12-14 10:07:00", "5", "4", 0, 3, 2, 1);
    EXPECT_TRUE(PollDB::RescheduleFromNow(failed, 4, 0));
    EXPECT_EQ(dueOf(failed), "2026-12-14 11:07:00");
}
