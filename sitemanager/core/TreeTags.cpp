/*
 * Classifies tree tags and queue texts by their first characters, builds site and group tags, and
 * reads numbers out of text. Apart from the free-standing prefix tests, the work is in
 * FirstNumberIn, which tries readNumber from one start position after another.
 */
#include "TreeTags.h"

namespace {
bool startsWith(const QString &text, QChar c) { return !text.isEmpty() && text.front() == c; }
bool skipped(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

// Reads a decimal number from `from` on: sign, digits, one decimal point; skipped characters may
// stand anywhere. Stops at the first character that cannot continue the number.
double readNumber(const QString &text, qsizetype from)
{
    QString digits;
    bool sign = false, point = false, any = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (skipped(c))
            continue;
        // A sign counts only before the first digit or point, so "5-3" reads as 5.
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && !sign && !any && !point) {
            sign = true;
            digits += c;
        } else if (c.isDigit() && c.unicode() < 128) {
            any = true;
            digits += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            digits += c;
        } else {
            break;
        }
    }
    // Without a digit, as in "-" or ".", there is no number and the result is 0.
    return any ? digits.toDouble() : 0.0;
}
}

namespace General {
bool IsSiteTag(const QString &tag) { return startsWith(tag, QLatin1Char('S')); }
bool IsGroupTag(const QString &tag) { return startsWith(tag, QLatin1Char('G')); }
bool IsRootTag(const QString &tag) { return startsWith(tag, QLatin1Char('R')); }
bool IsDefaultTag(const QString &tag) { return startsWith(tag, QLatin1Char('D')); }
bool IsActiveText(const QString &text) { return text.startsWith(QLatin1String("Active")); }
bool IsPendingText(const QString &text) { return text.startsWith(QLatin1String("Pending")); }

double FirstNumberIn(const QString &text)
{
    // "COM12" gives 0 from the three letters and 12 from index 3. Skipped blanks join digits, so
    // "1 2" gives 12. A zero does not end the search: "a0b7" gives 7.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double v = readNumber(text, i);
        if (v != 0.0)
            return v;
    }
    return 0.0;
}
}

namespace TreeTags {
QString siteTag(qint32 siteId) { return QLatin1Char('S') + QString::number(siteId); }
QString groupTag(qint32 groupId) { return QLatin1Char('G') + QString::number(groupId); }

qint64 tagNumber(const QString &tag)
{
    bool ok = false;
    // "S15" gives 15; a bare "G" leaves an empty rest, which fails to convert and gives 0.
    const qint64 n = tag.mid(1).toLongLong(&ok);
    return ok ? n : 0;
}
}
