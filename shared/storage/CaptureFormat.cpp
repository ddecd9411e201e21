/*
 * Turns numbers and times into text, partly as padded columns and partly in free form. The decimal
 * sign and the date and time separators come from the system locale, so the same value can look
 * different on two machines. Digit grouping is switched off for numbers. The functions keep no
 * state and can be called in any order.
 */
#include "CaptureFormat.h"
#include <QLocale>
#include <cmath>

namespace {
QLocale regional()
{
    QLocale l = QLocale::system();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

QChar separatorIn(const QString &format, QChar fallback)
{
    for (QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    return fallback;
}

// The long time format without a time-zone part.
QString longTimeFormat()
{
    // Removing the zone letter can leave a space at the end, as in "HH:mm:ss t", hence the trim.
    QString f = QLocale::system().timeFormat(QLocale::LongFormat);
    f.remove(QLatin1Char('t'));
    return f.trimmed();
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
}

namespace dbutil {
QString FormatRealColumn(double value)
{
    const double r = std::round(value * 1e6) / 1e6;
    // Comparing with 0 also catches negative zero: -0.0000001 rounds to it and would otherwise
    // print with a minus sign.
    QString text = regional().toString(r == 0 ? 0.0 : r, 'f', 6);
    if (text.size() > 14)
        text = text.right(14);
    return text.rightJustified(14, QLatin1Char(' '));
}

QString FormatSmallIntColumn(int value)
{
    return (QStringLiteral(" ") + QString::number(value)).right(2);
}

QString FormatStatusColumn(int value)
{
    // Pads to four digits, then keeps the last four: 7 gives "0007" and 12345 gives "2345".
    QString digits = QString::number(std::abs(value)).rightJustified(4, QLatin1Char('0'));
    if (value < 0)
        digits.prepend(QLatin1Char('-'));
    return digits.right(4);
}
}

namespace CaptureFormat {
QChar DateSeparator() { return separatorIn(QLocale::system().dateFormat(QLocale::ShortFormat), QLatin1Char('/')); }
QChar TimeSeparator() { return separatorIn(QLocale::system().timeFormat(QLocale::LongFormat), QLatin1Char(':')); }

QString DateTimeFields(const QDateTime &when)
{
    // An invalid time is written as the zero date, 30 December 1899 at midnight, so the fields are
    // still filled.
    const QDate d = when.isValid() ? when.date() : QDate(1899, 12, 30);
    const QTime t = when.isValid() ? when.time() : QTime(0, 0);
    const QChar ds = DateSeparator();
    const QChar ts = TimeSeparator();
    return twoDigits(d.month()) + ds + twoDigits(d.day()) + ds + twoDigits(d.year() % 100) + QLatin1Char(',')
         + twoDigits(t.hour()) + ts + twoDigits(t.minute()) + ts + twoDigits(t.second());
}

QString WholeSix(double value)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives "000002" and 3.5
    // gives "000004".
    const qint64 whole = qint64(std::nearbyint(value));
    QString digits = QString::number(std::llabs(whole)).rightJustified(6, QLatin1Char('0'));
    if (whole < 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString OneDecimal(double value)
{
    const QLocale l = regional();
    // Rounding the magnitude sends halves away from zero. 5.25 becomes 5.3 and is padded to
    // "005.3"; -0.04 becomes 0 and gets no minus sign.
    const double r = std::round(std::fabs(value) * 10) / 10;
    QString text = l.toString(r, 'f', 1);
    const int point = text.indexOf(l.decimalPoint());
    if (point >= 0 && point < 3)
        text.prepend(QString(3 - point, QLatin1Char('0')));
    if (value < 0 && r != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString General(double value)
{
    // Whole numbers below 1e15 skip the 'g' format and the locale; other values get up to 15
    // significant digits.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return regional().toString(value, 'g', 15);
}

QString GeneralDateTime(const QDateTime &when)
{
    const QLocale l = QLocale::system();
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    // The zero date counts as no date, so only midnight is shown. Below, a real date at midnight
    // shows the date alone.
    if (!when.isValid() || when == zero)
        return l.toString(QTime(0, 0), longTimeFormat());
    const QString date = l.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + l.toString(when.time(), longTimeFormat());
}
}
