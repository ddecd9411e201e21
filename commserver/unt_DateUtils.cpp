/*
 * Turns dates into text and back, in a fixed month-first form and in the system locale's short
 * date and long time. FormatC and ParseC take their patterns from the same two helpers, so a text
 * must be read under the regional settings it was written with.
 */
#include "unt_DateUtils.h"
#include "uExceptions.h"
#include <QLocale>

namespace {
QString shortDateFormat() { return QLocale::system().dateFormat(QLocale::ShortFormat); }

QString longTimeFormat()
{
    QString f = QLocale::system().timeFormat(QLocale::LongFormat);
    // No zone names in the server's texts.
    f.remove(QStringLiteral("tttt")).remove(QStringLiteral("ttt")).remove(QStringLiteral("t"));
    return f.trimmed();
}
}

namespace unt_DateUtils {
QDateTime StrToDateTimeFixed(const QString &text)
{
    const QString t = text.trimmed();
    // The patterns are tried in turn: "3/5/2024 7:05:09" misses the two-digit one and matches the
    // second. A date alone gives midnight.
    for (const char *f : {"MM/dd/yyyy HH:mm:ss", "M/d/yyyy H:mm:ss", "MM/dd/yyyy HH:mm", "MM/dd/yyyy", "M/d/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

QString FormatC(const QDateTime &value)
{
    const QLocale loc = QLocale::system();
    QString text = loc.toString(value.date(), shortDateFormat());
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + loc.toString(value.time(), longTimeFormat());
    return text;
}

// The date alone is tried second because FormatC leaves out midnight. Under a two-digit year
// format, 1949 becomes 2049 and 1950 stays.
QDateTime ParseC(const QString &text)
{
    const QLocale loc = QLocale::system();
    const QString t = text.trimmed();
    QDateTime d = loc.toDateTime(t, shortDateFormat() + QLatin1Char(' ') + longTimeFormat());
    if (!d.isValid()) {
        const QDate day = loc.toDate(t, shortDateFormat());
        if (day.isValid())
            d = QDateTime(day, QTime(0, 0));
    }
    // Two-digit years read as 19xx by Qt: move them into this century's window.
    if (d.isValid() && !shortDateFormat().contains(QStringLiteral("yyyy")) && d.date().year() < 1950)
        d = d.addYears(100);
    return d;
}
}
