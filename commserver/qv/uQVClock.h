#pragma once
#include <QDateTime>

// Station time: whole seconds since 1990-01-01 00:00, counted on the calendar with no
// time-zone or daylight-saving shift.
namespace uQVClock {
QDateTime Epoch(); // 1990-01-01 00:00
// Rounded to the nearest second, halves to even.
qint64 SecondsSince1990(const QDateTime &value);
QDateTime DateTimeFromSeconds(double seconds);
// The Set Clock value: seconds x 100000 (10 microsecond units); throws ENonFatalError before 1990.
qint64 ClockValue(const QDateTime &value);
// The six low bytes of a clock value, most significant first, and back.
QByteArray ClockBytes(qint64 value);
qint64 ClockFromBytes(const QByteArray &six);
}
