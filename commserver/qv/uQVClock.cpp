/*
 * Converts between calendar times and the station's clock count since 1990. ClockValue builds on
 * SecondsSince1990 and yields the number that ClockBytes packs into six bytes; ClockFromBytes
 * reverses the packing.
 */
#include "uQVClock.h"
#include "uExceptions.h"
#include "unt_DateUtils.h"
#include <cmath>

namespace uQVClock {
QDateTime Epoch() { return QDateTime(QDate(1990, 1, 1), QTime(0, 0)); }

namespace {
// Milliseconds since the epoch on the calendar, whatever the time zone says.
qint64 calendarMs(const QDateTime &value)
{
    const qint64 days = value.date().toJulianDay() - QDate(1990, 1, 1).toJulianDay();
    return days * 86400000 + value.time().msecsSinceStartOfDay();
}
}

qint64 SecondsSince1990(const QDateTime &value)
{
    return qint64(std::nearbyint(double(calendarMs(value)) / 1000.0)); // default rounding: halves to even
}

QDateTime DateTimeFromSeconds(double seconds)
{
    const qint64 ms = qint64(std::llround(seconds * 1000.0));
    // Days are rounded down, not towards zero, so that rest stays within 0 to 86399999 for times
    // before 1990: -1 ms gives day -1 and rest 86399999.
    const qint64 days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    const qint64 rest = ms - days * 86400000;
    return QDateTime(QDate(1990, 1, 1).addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

qint64 ClockValue(const QDateTime &value)
{
    // Tested before rounding, since a time 0.4 seconds before the epoch would round to 0 and pass.
    if (calendarMs(value) < 0)
        throw ENonFatalError(QStringLiteral("You have attempted to set the clock to %1!  The QV will not accept a date older than January 1, 1990!")
                                 .arg(unt_DateUtils::FormatC(value)));
    return SecondsSince1990(value) * 100000;
}

QByteArray ClockBytes(qint64 value)
{
    QByteArray out(6, '\0');
    for (int i = 5; i >= 0; --i) {
        out[i] = char(value & 0xFF);
        value >>= 8;
    }
    return out;
}

qint64 ClockFromBytes(const QByteArray &six)
{
    qint64 v = 0;
    // Fewer than six bytes are read as a shorter number, and none gives 0.
    for (int i = 0; i < 6 && i < six.size(); ++i)
        v = (v << 8) | quint8(six.at(i));
    return v;
}
}
