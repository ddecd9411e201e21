/*
 * Formats dates and times by writing digits into small stack buffers and copying the result into a
 * QString once. The helpers each return the position after what they wrote, so that they can be
 * chained.
 */
#include "StoredText.h"

namespace {
char16_t *digits(char16_t *at, int value, int width)
{
    // Fills from the right, padding with zeros: 7 in width 2 gives "07". Higher digits that do not
    // fit are dropped, hence the check of the year beforehand.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        at[i] = char16_t(u'0' + value % 10);
    return at + width;
}

// Years outside 1..9999 have no four-digit form: Qt's own formatting handles them.
bool plainYear(const QDate &day) { return day.year() >= 1 && day.year() <= 9999; }

char16_t *dayText(char16_t *at, const QDate &day)
{
    int y, m, d;
    day.getDate(&y, &m, &d);
    at = digits(at, y, 4);
    *at++ = u'-';
    at = digits(at, m, 2);
    *at++ = u'-';
    return digits(at, d, 2);
}

char16_t *timeText(char16_t *at, const QTime &time)
{
    at = digits(at, time.hour(), 2);
    *at++ = u':';
    at = digits(at, time.minute(), 2);
    *at++ = u':';
    return digits(at, time.second(), 2);
}

QString text(const char16_t *begin, const char16_t *end) { return QString(reinterpret_cast<const QChar *>(begin), end - begin); }
}

namespace StoredText {
QString dateTime(const QDate &day, const QTime &time)
{
    if (!day.isValid() || !time.isValid())
        return QString();
    // date() leaves such a year to Qt. The parameter hides the function time, so the call must be
    // qualified.
    if (!plainYear(day))
        return date(day) + QLatin1Char(' ') + StoredText::time(time);
    // 10 characters of date, a blank and 8 of time; no terminating null is needed, as text() takes
    // the length from the pointers.
    char16_t buffer[19];
    char16_t *at = dayText(buffer, day);
    *at++ = u' ';
    return text(buffer, timeText(at, time));
}

QString date(const QDate &day)
{
    if (!day.isValid() || !plainYear(day))
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    char16_t buffer[10];
    return text(buffer, dayText(buffer, day));
}

QString time(const QTime &time)
{
    if (!time.isValid())
        return time.toString(QStringLiteral("HH:mm:ss"));
    char16_t buffer[8];
    return text(buffer, timeText(buffer, time));
}
}
