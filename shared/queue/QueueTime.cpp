/*
 * Computes when queue rows fall due: the first time for a new row, the next after a collection,
 * and a later one after a failure. Times are cut to whole minutes before they are compared, so
 * seconds never decide a result. The period code picks the rule: 1 to 3 are fixed steps of
 * minutes, 4 is hourly, 5 daily, 6 weekly and 7 monthly, the last handled only by firstDueTime.
 * Nothing here reads the clock or keeps state, so a result depends on the arguments, plus the
 * string table for AM and PM texts.
 */
#include "QueueTime.h"
#include "MonthlyRule.h"
#include "StringTable.h"
#include <QRegularExpression>

namespace QueueTime {
QDateTime minuteOf(const QDateTime &t)
{
    const QTime c = t.time();
    return QDateTime(t.date(), QTime(c.hour(), c.minute()));
}

// At 10:15:42 the limit is 10:16:00, so a row due at 10:15 passes a "less than" test for the whole
// of that minute.
QDateTime dueLimit(const QDateTime &now) { return minuteOf(now).addSecs(60); }

// Counts minute boundaries: 10:00:59 to 10:01:00 is 1, though only a second passed. Negative when
// `to` is earlier.
qint64 minuteDiff(const QDateTime &from, const QDateTime &to)
{
    return (minuteOf(to).toSecsSinceEpoch() - minuteOf(from).toSecsSinceEpoch()) / 60;
}

qint64 dayDiff(const QDateTime &from, const QDateTime &to) { return from.date().daysTo(to.date()); }

namespace {
// Qt numbers Monday 1 to Sunday 7; the remainder by 7 makes Sunday 0, so a Wednesday goes back 3
// days and a Sunday stays.
QDate weekStart(const QDate &d) { return d.addDays(-(d.dayOfWeek() % 7)); }
}

qint64 weekDiff(const QDateTime &from, const QDateTime &to)
{
    return weekStart(from.date()).daysTo(weekStart(to.date())) / 7;
}

int weekday(const QDate &d) { return d.dayOfWeek() % 7 + 1; }

std::optional<QTime> parseTimeOfDay(const QString &text)
{
    // Seconds are accepted but dropped from the result. The last group takes any word, which is
    // checked against AM and PM below.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*(\\S+)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const QString designator = m.captured(4);
    if (minute > 59)
        return std::nullopt;
    if (designator.isEmpty()) {
        if (hour > 23)
            return std::nullopt;
        return QTime(hour, minute);
    }
    // The English text is accepted as well as the string table's, so times written under either
    // can be read.
    const auto is = [&](int number, const char *fallback) {
        return designator.compare(QLatin1String(fallback), Qt::CaseInsensitive) == 0
            || (StringTable::contains(number)
                && designator.compare(StringTable::text(number), Qt::CaseInsensitive) == 0);
    };
    const bool pm = is(1013, "PM");
    if (!pm && !is(1012, "AM"))
        return std::nullopt;
    if (hour < 1 || hour > 12)
        return std::nullopt;
    // 12 becomes 0 before the PM half-day is added: 12:01 AM is 00:01, 12:01 PM is 12:01 and 7:05
    // PM is 19:05.
    hour = hour % 12 + (pm ? 12 : 0);
    return QTime(hour, minute);
}

std::optional<int> parseMinutes(const QString &text)
{
    bool ok = false;
    const int m = text.trimmed().toInt(&ok);
    if (!ok || m < 0 || m > 59)
        return std::nullopt;
    return m;
}

QDateTime hourlyRule(const QDate &d, const QDateTime &reference, const QDateTime &now, int minute)
{
    int hour = now.time().hour();
    const QDateTime mark(d, QTime(hour, minute));
    // With minute 30 and a clock at 14:40, a reference of 14:40 on that date has reached 14:30, so
    // the result is 15:30.
    if (minuteDiff(mark, reference) >= 0)
        ++hour;
    // QTime has no hour 24, so the step past 23 must become the next day here.
    if (hour == 24)
        return QDateTime(d.addDays(1), QTime(0, minute == 0 ? 1 : minute));
    return QDateTime(d, QTime(hour, minute));
}

namespace {
int stepMinutes(int period)
{
    switch (period) {
    case 1: return 5;
    case 2: return 10;
    case 3: return 30;
    default: return 0;
    }
}
}

std::optional<QDateTime> nextPollTime(int period, const QDateTime &due, const QDateTime &now,
                                      const QString &minutesPastHour)
{
    switch (period) {
    case 1:
    case 2:
    case 3: {
        const int k = stepMinutes(period);
        // Counting from the due time keeps a steady rhythm; a row a full step late counts from now
        // instead. With a 10-minute step and a row due at 10:00, a collection at 10:07 gives 10:10
        // and one at 10:12 gives 10:22.
        const QDateTime base = minuteDiff(due, now) >= k ? now : due;
        return minuteOf(base.addSecs(60 * k));
    }
    case 4: {
        const auto m = parseMinutes(minutesPastHour);
        if (!m)
            return std::nullopt;
        // A row due on an earlier day is timed on today's hours, so it does not stay due.
        const QDate d = due.date() < now.date() ? now.date() : due.date();
        return hourlyRule(d, due, now, *m);
    }
    case 5:
        // Keeps the due clock time while no midnight has passed since then; otherwise the day is
        // counted from now. The weekly case does the same with Sundays.
        return minuteOf((dayDiff(due, now) >= 1 ? now : due).addDays(1));
    case 6:
        return minuteOf((weekDiff(due, now) >= 1 ? now : due).addDays(7));
    default:
        return std::nullopt;
    }
}

std::optional<QDateTime> rescheduleFromNow(int period, const QDateTime &now, const QString &minutesPastHour)
{
    if (period >= 1 && period <= 3)
        return minuteOf(now.addSecs(60 * stepMinutes(period)));
    if (period == 4) {
        const auto m = parseMinutes(minutesPastHour);
        if (!m)
            return std::nullopt;
        // Now is also the reference, so a minute already reached moves to the next hour: at 14:20,
        // minute 15 gives 15:15 and minute 30 gives 14:30.
        return hourlyRule(now.date(), now, now, *m);
    }
    return std::nullopt;
}

QDateTime moveOnFromDue(int period, const QDateTime &due, const QDateTime &now)
{
    // Adding whole days to the due time keeps its clock time. A daily row due 3 days ago moves to
    // today; a weekly one due 10 days ago moves 7 days, to 3 days ago. At least one period is
    // added.
    const qint64 days = due.date().daysTo(now.date());
    if (period == 6)
        return due.addDays(7 * qMax<qint64>(1, days / 7));
    return due.addDays(qMax<qint64>(1, days));
}

namespace {
std::optional<QDateTime> fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return std::nullopt;
}
}

std::optional<QDateTime> firstDueTime(const ScheduleTiming &s, const QDateTime &now, QString *why)
{
    const QDate today = now.date();
    switch (s.period) {
    case 1:
    case 2:
    case 3:
        return minuteOf(now.addSecs(60 * stepMinutes(s.period)));
    case 4: {
        const auto m = parseMinutes(s.minutesPastHour);
        if (!m)
            return fail(why, QStringLiteral("Invalid minutes past the hour '%1'").arg(s.minutesPastHour));
        const QDateTime mark(today, QTime(now.time().hour(), *m));
        // A mark in the current minute is kept, so the row is due at once; only a passed one moves
        // on an hour.
        return minuteDiff(mark, now) > 0 ? mark.addSecs(3600) : mark;
    }
    case 5:
    case 6: {
        const auto t = parseTimeOfDay(s.timeOfDay);
        if (!t)
            return fail(why, QStringLiteral("Invalid time of day '%1'").arg(s.timeOfDay));
        QDate day = today;
        int step = 1;
        if (s.period == 6) {
            bool ok = false;
            const int dow = s.dayOfWeek.trimmed().toInt(&ok);
            if (!ok || dow < 0 || dow > 6)
                return fail(why, QStringLiteral("Invalid day of week '%1'").arg(s.dayOfWeek));
            // Finds that weekday in the current Sunday-based week, which may lie in the past: on a
            // Wednesday, code 1 gives Monday, 2 days back, and the step of 7 below brings it to
            // next week.
            day = today.addDays(dow - today.dayOfWeek() % 7);
            step = 7;
        }
        const QDateTime mark(day, *t);
        return minuteDiff(mark, now) > 0 ? mark.addDays(step) : mark;
    }
    case 7: {
        const auto mark = PollDB::MonthlyDueTime(today, s.dayOfMonth, s.dayOfWeek, s.timeOfDay, why);
        if (!mark)
            return std::nullopt;
        if (minuteDiff(*mark, now) <= 0)
            return mark;
        // This month's moment has passed, so the rule is worked out afresh for next month, as its
        // date can differ from month to month.
        return PollDB::MonthlyDueTime(today.addMonths(1), s.dayOfMonth, s.dayOfWeek, s.timeOfDay, why);
    }
    default:
        return fail(why, QStringLiteral("Invalid period '%1'").arg(s.period));
    }
}
}
