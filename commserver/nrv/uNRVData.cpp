/*
 * Converts the NRV's packed digit texts, which put seconds before minutes and hours, to dates and
 * times and back. Text that cannot be read raises ENonFatalError, though UnscrambleNRVTime checks
 * only the length.
 */
#include "uNRVData.h"
#include "StringTable.h"
#include "uExceptions.h"

namespace {
// Only ever lowers ok, so one flag can gather several calls. The digit test is needed because
// toInt alone would also accept a part such as "+5".
int number(const QString &text, int from, int count, bool &ok)
{
    const QString part = text.mid(from, count);
    bool good = part.size() == count;
    for (QChar c : part)
        good = good && c.isDigit();
    ok = ok && good;
    return good ? part.toInt() : 0;
}
}

namespace TNRVDate {
QDateTime UnscrambleNRVTimeDate(const QString &text)
{
    if (text.size() != 15)
        throw ENonFatalError(QStringLiteral("Cannot convert NRVTimeDate.  Invalid format.  [TNRVDate.UnscrambleNRVTimeDate]"));
    bool ok = true;
    const int ss = number(text, 0, 2, ok), nn = number(text, 2, 2, ok), hh = number(text, 4, 2, ok);
    // "302514202403154" gives 2024-03-15 14:25:30. The last character, the weekday, counts for the
    // length but is not read.
    const int y = number(text, 6, 4, ok), m = number(text, 10, 2, ok), d = number(text, 12, 2, ok);
    const QDate date(y, m, d);
    const QTime time(hh, nn, ss);
    if (!ok || !date.isValid() || !time.isValid())
        throw ENonFatalError(QStringLiteral("'%1' is not a valid NRV date and time.  [TNRVDate.UnscrambleNRVTimeDate]").arg(text));
    return QDateTime(date, time);
}

QString UnscrambleNRVTime(const QString &text)
{
    if (text.size() != 6)
        throw ENonFatalError(StringTable::text(64847) + QStringLiteral("  ") + StringTable::text(64816)
                             + QStringLiteral(" [TNRVDate.UnscrambleNRVTime]"));
    return text.mid(4, 2) + QLatin1Char(':') + text.mid(2, 2) + QLatin1Char(':') + text.mid(0, 2);
}

QString TimeText(const QDateTime &value) { return value.toString(QStringLiteral("ssmmHH")); }

QString DateText(const QDateTime &value)
{
    // dayOfWeek: 1 Monday .. 7 Sunday.
    return value.toString(QStringLiteral("yyyyMMdd")) + QString::number(value.date().dayOfWeek() - 1);
}
}
