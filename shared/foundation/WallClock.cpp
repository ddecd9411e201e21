/*
 * Turns a clock reading into a QDateTime and does arithmetic on readings; both additions finish in
 * at(), so a result inside a skipped hour still shows its clock time.
 */
#include "WallClock.h"

namespace WallClock {
QDateTime at(const QDate &day, const QTime &time)
{
    QDateTime local(day, time);
    if (local.isValid() || !day.isValid() || !time.isValid())
        return local;
    // No local time shows this clock time: the offset from a little before it holds.
    const QDateTime earlier = QDateTime(day, time, Qt::UTC).addSecs(-3 * 3600);
    const int offset = QDateTime(earlier.date(), earlier.time()).offsetFromUtc();
    return QDateTime(day, time, Qt::OffsetFromUTC, offset);
}

QDateTime addMSecs(const QDateTime &when, qint64 msecs)
{
    if (!when.isValid())
        return when;
    // UTC has no offset changes, so 23:30 plus 3600000 ms reads 00:30 the next day.
    const QDateTime clock = QDateTime(when.date(), when.time(), Qt::UTC).addMSecs(msecs);
    return at(clock.date(), clock.time());
}

QDateTime addDays(const QDateTime &when, qint64 days)
{
    if (!when.isValid())
        return when;
    return at(when.date().addDays(days), when.time());
}
}
