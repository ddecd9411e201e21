/*
 * Formats and parses text for SQL, file names, key input and dates. Separators come from
 * formatting sample numbers with the system locale, and the key filter and the thousands removal
 * build on them. The time-of-day functions at the end ignore the date and handle spans across
 * midnight.
 */
#include "GeneralText.h"
#include "WallClock.h"
#include <QFile>
#include <QLocale>

namespace {
// The standard format of 1000 with grouping, as the region writes it ("1,000.00").
QString standardThousand()
{
    QLocale locale = QLocale::system();
    // Default options keep grouping on, which the search for the separator depends on.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(1000.0, 'f', 2);
}

double dayFraction(const QDateTime &t) { return t.time().msecsSinceStartOfDay() / 86400000.0; }
}

namespace General {
QString EscapeSingleQuotes(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString Enclose(const QString &text, const QString &left, QString &right)
{
    // `right` is also an output: when it comes in empty, the caller gets `left` back in it.
    if (right.isEmpty())
        right = left;
    return left + text + right;
}

QString Enclose(const QString &text, const QString &left)
{
    QString right;
    return Enclose(text, left, right);
}

QString FormatNumberForSQL(double number)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives "0.3"; from 1e15 on the
    // text has an exponent ("1e+15").
    QString s = QString::number(number, 'g', 15);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

QString FormatDateTimeMedium(const QDateTime &t)
{
    // Hour and minute are not padded and seconds are dropped: 09:05:42 ends as "9:5:00".
    return QLocale::system().toString(t.date(), QStringLiteral("dd-MMM-yy")) + QLatin1Char(' ')
         + QString::number(t.time().hour()) + QLatin1Char(':') + QString::number(t.time().minute())
         + QStringLiteral(":00");
}

QString FormatDateTimeMDY(const QDateTime &t)
{
    // Month comes first, without padding, whatever the region: 5 March 2024, 14:07 gives "3/5/2024
    // 14:7:00".
    const QDate d = t.date();
    return QStringLiteral("%1/%2/%3 %4:%5:00").arg(d.month()).arg(d.day()).arg(d.year())
        .arg(t.time().hour()).arg(t.time().minute());
}

QString MakeValidFileName(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case '/': case '\\': case '?': case ':': case '*': case '<': case '>': case '|':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return out;
}

QString FitFileNamePart(const QString &part, const QString &rest)
{
    constexpr qsizetype kNameMax = 255;
    // The limit counts encoded bytes, not characters. With ".txt" as `rest`, 251 bytes are left,
    // which hold 125 two-byte characters. If `rest` uses up everything, the result is empty.
    const qsizetype room = kNameMax - QFile::encodeName(rest).size();
    if (QFile::encodeName(part).size() <= room)
        return part;
    qsizetype bytes = 0;
    for (qsizetype at = 0; at < part.size();) {
        // A surrogate pair is measured and kept as one unit, so the cut cannot leave half a
        // character.
        const qsizetype width = part.at(at).isHighSurrogate() && at + 1 < part.size() ? 2 : 1;
        bytes += QFile::encodeName(part.mid(at, width)).size();
        if (bytes > room)
            return part.left(at);
        at += width;
    }
    return part;
}

QString RemoveLineFeeds(QString &text)
{
    if (!text.contains(QLatin1Char('\n')))
        return text;
    const QStringList pieces = text.split(QLatin1Char('\n'));
    // The argument changes too: "a\nb\nc" returns "abc" and leaves "c" in `text`. Without a line
    // feed it stays unchanged.
    text = pieces.last();
    return pieces.join(QString());
}

QChar regionalThousandsSeparator()
{
    const QString s = standardThousand();
    // In "1,000.00" index 1 holds the separator; a digit there ("1000.00") means the region does
    // not group, reported as a null character.
    if (s.size() < 6 || s.at(1).isDigit())
        return QChar();
    return s.at(1);
}

QChar regionalDecimalSeparator()
{
    const QString s = QLocale::system().toString(1.1, 'f', 1);
    // 1.1 normally formats to three characters with the separator in the middle; any other length
    // falls back to a point.
    return s.size() == 3 ? s.at(1) : QLatin1Char('.');
}

QString RemoveThousandsSeparator(const QString &text)
{
    const QChar sep = regionalThousandsSeparator();
    if (sep.isNull())
        return text;
    QString out = text;
    return out.remove(sep);
}

QString Capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

// The first matching test decides, so the region's separators are judged before minus and letters.
// A refused key comes back as 0.
int FilterKeyAscii(int key, bool allowBackspace, bool allowDigits, bool allowDecimalSeparator,
                   bool allowThousandsSeparator, bool allowMinus, bool allowLetters, bool allowTabLfCr,
                   bool allowOther)
{
    const QChar thousands = regionalThousandsSeparator();
    bool allowed;
    if (key == 8)
        allowed = allowBackspace;
    else if (key >= '0' && key <= '9')
        allowed = allowDigits;
    else if (key == regionalDecimalSeparator().unicode())
        allowed = allowDecimalSeparator;
    else if (!thousands.isNull() && key == thousands.unicode())
        allowed = allowThousandsSeparator;
    else if (key == '-')
        allowed = allowMinus;
    else if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'))
        allowed = allowLetters;
    else if (key == 9 || key == 10 || key == 13)
        allowed = allowTabLfCr;
    else
        allowed = allowOther;
    return allowed ? key : 0;
}

void FilterNumericKey(int &key)
{
    // Independent of the region: the point is accepted even where the decimal separator is a
    // comma.
    if (key == 8 || key == '-' || key == '.' || (key >= '0' && key <= '9'))
        return;
    key = 0;
}

QDateTime zeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QDateTime ParseReplyDateTime(const QString &text, bool *ok)
{
    auto result = [&](const QDateTime &t, bool good) {
        if (ok)
            *ok = good;
        return t;
    };
    bool numeric = false;
    const double value = text.trimmed().toDouble(&numeric);
    if (!numeric)
        return result(QDateTime(), false);
    // A reply of zeros only, such as "0" or "0000000000", is a valid answer meaning the zero date,
    // so it must be caught before the length test.
    if (value == 0)
        return result(zeroDate(), true);
    // Ten digits yyMMddhhmm are used and the rest ignored: "2403051407" is 5 March 2024, 14:07.
    // Years from 90 on belong to the 1900s, so 99 is 1999.
    const QString s = text.trimmed().left(10);
    if (s.size() < 10)
        return result(QDateTime(), false);
    bool good = true;
    auto field = [&](int at) {
        bool fieldOk = false;
        const int n = s.mid(at, 2).toInt(&fieldOk);
        // Needed although the whole text is a number: "12345.6789" passes that test, but its third
        // field "5." is no integer.
        good = good && fieldOk;
        return n;
    };
    const int yy = field(0), mm = field(2), dd = field(4), hh = field(6), mi = field(8);
    const QDateTime t = WallClock::at(QDate(yy >= 90 ? 1900 + yy : 2000 + yy, mm, dd), QTime(hh, mi));
    return result(t, good && t.isValid() && t.time().isValid());
}

double TimeOfDayDifference(const QDateTime &from, const QDateTime &to)
{
    const double a = dayFraction(from), b = dayFraction(to);
    if (a == b)
        return 0;
    // An earlier `to` counts as the next day: 23:00 to 01:00 gives 1 - 23/24 + 1/24 = 2/24 of a
    // day.
    return a < b ? b - a : 1 - a + b;
}

bool IsTimeOfDayBetween(const QDateTime &start, const QDateTime &end, const QDateTime &t)
{
    const int s = start.time().msecsSinceStartOfDay();
    const int e = end.time().msecsSinceStartOfDay();
    const int x = t.time().msecsSinceStartOfDay();
    // Both ends are excluded, so equal ends contain no time. A span over midnight such as 22:00 to
    // 06:00 takes the other return and holds 23:00 and 05:00.
    if (s <= e)
        return s < x && x < e;
    return x > s || x < e;
}
}
