/*
 * Checks the date arithmetic behind the queue: the next time after a collection, the time counted
 * from now, the first time of a new row, and the day and time rules these rest on. The reference
 * time is an argument of each call, so plain tests with fixed dates are enough and no clock or
 * database is set up. Results that cannot be computed come back as empty optionals.
 */
#include "MonthlyRule.h"
#include "QueueTime.h"
#include <gtest/gtest.h>

namespace {
QDateTime at(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
// An empty result becomes the text none, so a missing time shows up as a plain mismatch instead of
// being dereferenced.
std::string str(const std::optional<QDateTime> &t)
{
    return t ? t->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString() : std::string("none");
}
}

// 2026-12-14 is a Monday.
TEST(QueueTime, NextPollTimeAfterCollection)
{
    // For periods 1, 3 and 5 the step is added to the due time if that is still ahead, else to the
    // minute of collection: 10:00 collected at 10:03:20 gives 10:05, at 10:07:40 gives 10:12.
    // Weekly rows change over on Sunday: collected on Saturday the 19th they keep their Monday, on
    // the 20th they move to seven days later. Hourly rows take the next hour if collected in the
    // hour they were due, else the hour of collection, even if that minute has passed: due 09:15,
    // collected 10:20, gives 10:15. A result at midnight becomes 00:01.
    struct Case { int period; const char *due, *collected, *minutes, *next; } cases[] = {
        {1, "2026-12-14 10:00:00", "2026-12-14 10:03:20", "", "2026-12-14 10:05:00"},
        {1, "2026-12-14 10:00:00", "2026-12-14 10:04:59", "", "2026-12-14 10:05:00"},
        {1, "2026-12-14 10:00:00", "2026-12-14 10:07:40", "", "2026-12-14 10:12:00"},
        {3, "2026-12-14 10:00:00", "2026-12-14 10:29:00", "", "2026-12-14 10:30:00"},
        {3, "2026-12-14 10:00:00", "2026-12-14 10:30:05", "", "2026-12-14 11:00:00"},
        {5, "2026-12-14 08:00:00", "2026-12-14 08:00:30", "", "2026-12-15 08:00:00"},
        {5, "2026-12-13 08:00:00", "2026-12-14 09:14:00", "", "2026-12-15 09:14:00"},
        {6, "2026-12-14 08:00:00", "2026-12-19 17:00:00", "", "2026-12-21 08:00:00"}, // Saturday
        {6, "2026-12-14 08:00:00", "2026-12-20 09:30:10", "", "2026-12-27 09:30:00"}, // Sunday
        {4, "2026-12-14 10:15:00", "2026-12-14 10:16:00", "15", "2026-12-14 11:15:00"},
        {4, "2026-12-14 09:15:00", "2026-12-14 10:20:00", "15", "2026-12-14 10:15:00"},
        {4, "2026-12-14 23:15:00", "2026-12-14 23:16:00", "15", "2026-12-15 00:15:00"},
        {4, "2026-12-14 23:00:00", "2026-12-14 23:05:00", "0", "2026-12-15 00:01:00"},
        // A row due on an earlier day is timed on today's hours, not left due on that day.
        {4, "2026-12-13 10:15:00", "2026-12-14 14:20:00", "15", "2026-12-14 14:15:00"},
        {4, "2026-12-13 23:15:00", "2026-12-14 00:10:00", "15", "2026-12-14 00:15:00"},
        {4, "2026-12-14 14:15:00", "2026-12-14 14:21:00", "15", "2026-12-14 15:15:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(str(QueueTime::nextPollTime(c.period, at(c.due), at(c.collected), QString::fromLatin1(c.minutes))), c.next)
            << "period " << c.period << " due " << c.due << " collected " << c.collected;
    // Hourly rows need minutes within the hour, so empty text and 75 give no time, and neither
    // does the unknown period 0.
    EXPECT_FALSE(QueueTime::nextPollTime(4, at("2026-12-14 10:15:00"), at("2026-12-14 10:16:00"), ""));
    EXPECT_FALSE(QueueTime::nextPollTime(4, at("2026-12-14 10:15:00"), at("2026-12-14 10:16:00"), "75"));
    EXPECT_FALSE(QueueTime::nextPollTime(0, at("2026-12-14 10:15:00"), at("2026-12-14 10:16:00"), ""));
}

TEST(QueueTime, RescheduleFromNowHourlyAndShortPeriods)
{
    // There is no due time to go by here. The hourly row takes this hour if its minute is ahead,
    // else the next; the short periods add 5 or 30 minutes to the current minute, past midnight if
    // need be.
    struct Case { int period; const char *now, *minutes, *next; } cases[] = {
        {4, "2026-12-14 10:10:00", "15", "2026-12-14 10:15:00"},
        {4, "2026-12-14 10:20:00", "15", "2026-12-14 11:15:00"},
        {4, "2026-12-14 23:30:00", "15", "2026-12-15 00:15:00"},
        {1, "2026-12-14 10:07:42", "", "2026-12-14 10:12:00"},
        {3, "2026-12-14 23:50:10", "", "2026-12-15 00:20:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(str(QueueTime::rescheduleFromNow(c.period, at(c.now), QString::fromLatin1(c.minutes))), c.next) << c.now;
}

TEST(QueueTime, FirstDueTimeOfNewRows)
{
    using S = QueueTime::ScheduleTiming;
    // The fields are period, minutes past the hour, time of day, weekday or rule code, and day of
    // the month. Whole minutes are compared, so at 10:30:45 a row for minute 30 is still due at
    // 10:30, and at 10:31 it moves to 11:30. Day 31 falls on 30 April, and once that has passed on
    // 31 May, not on the 30th again.
    struct Case { S s; const char *now, *due; } cases[] = {
        {{1, "", "", "", 0}, "2026-12-14 14:07:40", "2026-12-14 14:12:00"},
        {{3, "", "", "", 0}, "2026-12-14 14:07:40", "2026-12-14 14:37:00"},
        {{4, "30", "", "", 0}, "2026-12-14 10:20:00", "2026-12-14 10:30:00"},
        {{4, "30", "", "", 0}, "2026-12-14 10:30:45", "2026-12-14 10:30:00"},
        {{4, "30", "", "", 0}, "2026-12-14 10:31:00", "2026-12-14 11:30:00"},
        {{4, "30", "", "", 0}, "2026-12-14 23:45:00", "2026-12-15 00:30:00"},
        {{5, "", "06:00 PM", "", 0}, "2026-12-14 17:59:00", "2026-12-14 18:00:00"},
        {{5, "", "06:00 PM", "", 0}, "2026-12-14 18:01:00", "2026-12-15 18:00:00"},
        {{6, "", "08:00 AM", "1", 0}, "2026-12-16 12:00:00", "2026-12-21 08:00:00"}, // Wednesday
        {{6, "", "08:00 AM", "1", 0}, "2026-12-14 07:00:00", "2026-12-14 08:00:00"},
        {{6, "", "08:00 AM", "1", 0}, "2026-12-14 09:00:00", "2026-12-21 08:00:00"},
        // Monthly: this month while the due minute has not passed, else next month.
        {{7, "", "01:00 AM", "0", 15}, "2026-12-15 00:59:00", "2026-12-15 01:00:00"},
        {{7, "", "01:00 AM", "0", 15}, "2026-12-15 01:00:30", "2026-12-15 01:00:00"},
        {{7, "", "01:00 AM", "0", 15}, "2026-12-15 01:01:00", "2027-01-15 01:00:00"},
        {{7, "", "09:00 AM", "0", 31}, "2026-04-10 12:00:00", "2026-04-30 09:00:00"},
        {{7, "", "09:00 AM", "0", 31}, "2026-04-30 12:00:00", "2026-05-31 09:00:00"},
        {{7, "", "09:00 AM", "34", 0}, "2026-12-27 12:00:00", "2027-01-30 09:00:00"}, // last Saturday 26 Dec passed
        {{7, "", "12:01 AM", "0", 1}, "2026-12-31 22:00:00", "2027-01-01 00:01:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(str(QueueTime::firstDueTime(c.s, at(c.now))), c.due) << "period " << c.s.period << " at " << c.now;

    // Each entry has one unusable value, several just outside the range: weekday 7, rule codes 35
    // and -1, day 32. The second member merely names the case in a failure message.
    const std::pair<S, const char *> bad[] = {
        {{4, "", "", "", 0}, "minutes"},
        {{5, "", "25:00", "", 0}, "time"},
        {{6, "", "08:00 AM", "7", 0}, "weekday"},
        {{7, "", "08:00 AM", "35", 0}, "rule code"},
        {{7, "", "08:00 AM", "-1", 0}, "rule code"},
        {{7, "", "08:00 AM", "0", 32}, "day of month"},
        {{9, "", "", "", 0}, "period"},
    };
    for (const auto &[s, what] : bad) {
        QString why;
        EXPECT_FALSE(QueueTime::firstDueTime(s, at("2026-12-14 10:00:00"), &why)) << what;
        EXPECT_FALSE(why.isEmpty()) << what;
    }
}

TEST(QueueTime, MonthlyDayRules)
{
    // A day of the month is cut to the length of the month. Day 0 uses the rule code instead,
    // which is seven times the occurrence plus the weekday, both from 0 and with Sunday as 0: 13
    // is 1 * 7 + 6, the second Saturday, and 30 is 4 * 7 + 2, the last Tuesday. In January 2027
    // the last day is a Sunday, so code 34 steps back one day to the 30th.
    struct Case { int year, month, dom, code; const char *day; } cases[] = {
        {2027, 4, 31, 0, "2027-04-30"},
        {2027, 2, 29, 0, "2027-02-28"},
        {2028, 2, 31, 0, "2028-02-29"},
        {2027, 2, 30, 0, "2027-02-28"},
        {2026, 11, 0, 0, "2026-11-01"},   // 1 November 2026 is a Sunday: first Sunday
        {2026, 12, 0, 21, "2026-12-27"},  // fourth Sunday
        {2027, 7, 0, 21, "2027-07-25"},
        {2026, 10, 0, 34, "2026-10-31"},  // last day is a Saturday
        {2027, 1, 0, 34, "2027-01-30"},   // last day is a Sunday: the day before
        {2026, 12, 0, 30, "2026-12-29"},  // last Tuesday
        {2026, 12, 0, 13, "2026-12-12"},  // second Saturday
        {2026, 12, 12, 5, "2026-12-12"},  // a day of the month ignores the rule code
    };
    for (const Case &c : cases) {
        const auto d = PollDB::MonthlyDay(c.year, c.month, c.dom, c.code);
        ASSERT_TRUE(d.has_value()) << c.day;
        EXPECT_EQ(d->toString(Qt::ISODate).toStdString(), c.day);
    }
    EXPECT_FALSE(PollDB::MonthlyDay(2026, 12, 0, 35));
    // The day within the given date does not matter, just its month and year.
    EXPECT_EQ(PollDB::DaysInMonth(QDate(2027, 1, 31)), 31);
    EXPECT_EQ(PollDB::DaysInMonth(QDate(2028, 2, 10)), 29);
}

TEST(QueueTime, TimeOfDayText)
{
    // 12 AM is hour 0 and 12 PM is hour 12. Text without AM or PM is read as a 24-hour time.
    const std::pair<const char *, QTime> good[] = {
        {"12:01 AM", QTime(0, 1)}, {"12:00 PM", QTime(12, 0)}, {"07:05 PM", QTime(19, 5)},
        {"01:00 AM", QTime(1, 0)}, {"19:05", QTime(19, 5)}, {"7:05 pm", QTime(19, 5)}};
    for (const auto &[text, t] : good)
        EXPECT_EQ(QueueTime::parseTimeOfDay(QString::fromLatin1(text)), t) << text;
    // With AM or PM the hour must lie between 1 and 12, so 13:00 PM and 00:30 AM are refused
    // rather than corrected.
    for (const char *text : {"", "13:00 PM", "00:30 AM", "10:60 AM", "10:00 XM", "abc"})
        EXPECT_FALSE(QueueTime::parseTimeOfDay(QString::fromLatin1(text))) << text;
}
