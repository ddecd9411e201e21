/*
 * Text helpers for display names, replacement, number conversion and message formatting. They keep
 * no state between calls, but the float routines follow the default QLocale, so their results
 * depend on the locale set for the program. FmtRes fetches its format from the string table and
 * leaves the rest to Fmt.
 */
#include "uStrings.h"
#include "StringTable.h"
#include "uExceptions.h"
#include <QLocale>

namespace uStrings {
QString EnumDisplayName(const QString &name)
{
    // The lower-case prefix ends at the first capital: "ccNoDialTone" becomes "No Dial Tone".
    int first = -1;
    for (int i = 0; i < name.size(); ++i) {
        if (name.at(i).isUpper()) {
            first = i;
            break;
        }
    }
    if (first < 0) {
        // Without a capital the prefix is taken to be two characters: "csidle" gives "Idle", and a
        // name of two characters or fewer gives an empty string.
        QString rest = name.mid(2);
        if (!rest.isEmpty())
            rest[0] = rest.at(0).toUpper();
        return rest;
    }
    QString out(name.at(first));
    for (int i = first + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const QChar prev = name.at(i - 1);
        if (c.isUpper()) {
            const bool nextLower = i + 1 < name.size() && name.at(i + 1).isLower();
            const bool endsInRun = i == name.size() - 1;
            // A run of capitals stays together until the one that starts a new word, so
            // "tsCOMPort" gives "COM Port". A capital in last place is also set apart: "xABC"
            // gives "AB C".
            if (!prev.isUpper() || nextLower || endsInRun)
                out += QLatin1Char(' ');
        }
        out += c;
    }
    return out;
}

void ReplaceAllInPlace(QString &text, const QString &oldText, const QString &newText)
{
    if (!oldText.isEmpty())
        text.replace(oldText, newText, Qt::CaseSensitive);
}

QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText)
{
    QString copy = text;
    ReplaceAllInPlace(copy, oldText, newText);
    return copy;
}

QString PadRightWith(const QString &text, QChar ch, int length)
{
    // Longer text is returned whole, never cut.
    return text.size() >= length ? text : text + QString(length - text.size(), ch);
}

QString BoolToText(bool value, int caseMode)
{
    const QString t = value ? QStringLiteral("true") : QStringLiteral("false");
    switch (caseMode) {
    case 0: return t.toUpper();
    case 2: return t.at(0).toUpper() + t.mid(1);
    default: return t;
    }
}

// Case is ignored but spaces are not: "True" matches, " true" and "1" do not.
bool IsTrueText(const QString &text) { return text.toUpper() == QLatin1String("TRUE"); }

bool AddMessageLine(QString &msg, const Exception *e, const QString &text)
{
    // Puts the line break before a line only when text is already there, so the message neither
    // starts nor ends with an added one.
    auto add = [&msg](const QString &line) {
        if (!msg.isEmpty())
            msg += QLatin1String(CRLF);
        msg += line;
    };
    if (!text.isEmpty())
        add(text);
    if (e)
        add(e->Message());
    return true;
}

double StrToFloatAnySeparator(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const QLocale loc;
    QString t;
    for (const QChar c : text) {
        // A question mark anywhere makes the whole value 0, even after digits.
        if (c == QLatin1Char('?'))
            return 0;
        if (c.isSurrogate() || c.unicode() > 0x7f || c == QLatin1Char(' ') || c == QLatin1Char('+')
            || c == QLatin1Char('-') || c.isDigit() || c == QLatin1Char('E') || c == QLatin1Char('e'))
            t += c;
        else
            t += loc.decimalPoint();
    }
    bool ok = false;
    const double v = loc.toDouble(t.trimmed(), &ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

QString FloatToStrWithSeparator(const QString &format, QChar separator, double value)
{
    // format: Qt's 'f' with the given number of decimals, written as "0.00".
    const int dot = format.indexOf(QLatin1Char('.'));
    // The characters after the dot set the number of decimals: "0.00" gives 2.
    const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
    const QLocale loc;
    QString t = loc.toString(value, 'f', decimals);
    // Group separators must go before the decimal point is replaced, or a comma chosen as
    // separator could be removed with them. In a US locale 1234.5 passes from "1,234.50" through
    // "1234.50" to "1234,50".
    t.remove(loc.groupSeparator());
    return t.replace(loc.decimalPoint(), QString(separator));
}

// Handles %d, %u and %x, with other type letters printed as strings, plus an optional argument
// index and precision, as in "%1:.3d". A missing argument prints as 0 or as empty text.
QString Fmt(const QString &format, const QVariantList &args)
{
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        int j = i + 1;
        int index = -1;
        int precision = -1;
        QString digits;
        while (j < format.size() && format.at(j).isDigit())
            digits += format.at(j++);
        // Digits are an argument index only when a colon follows; otherwise they are read over, so
        // "%5d" prints like "%d".
        if (j < format.size() && format.at(j) == QLatin1Char(':') && !digits.isEmpty()) {
            index = digits.toInt();
            ++j;
        }
        if (j < format.size() && format.at(j) == QLatin1Char('.')) {
            ++j;
            QString p;
            while (j < format.size() && format.at(j).isDigit())
                p += format.at(j++);
            precision = p.toInt();
        }
        if (j >= format.size()) {
            // The format ended inside a specifier, so its text is copied unchanged.
            out += format.mid(i);
            break;
        }
        const QChar type = format.at(j).toLower();
        const int argNo = index >= 0 ? index : next;
        // Counting goes on from an explicit index: with arguments a, b, c, "%1:s %s" gives "b c".
        next = argNo + 1;
        const QVariant v = args.value(argNo);
        QString text;
        if (type == QLatin1Char('d') || type == QLatin1Char('u')) {
            const qlonglong n = v.toLongLong();
            // Zeros are added to the absolute value and the sign afterwards, so -7 with "%.3d"
            // gives "-007".
            text = QString::number(qAbs(n));
            if (precision > 0)
                text = text.rightJustified(precision, QLatin1Char('0'));
            if (n < 0)
                text.prepend(QLatin1Char('-'));
        } else if (type == QLatin1Char('x')) {
            text = QString::number(v.toLongLong(), 16).toUpper();
            if (precision > 0)
                text = text.rightJustified(precision, QLatin1Char('0'));
        } else {
            text = v.toString();
        }
        out += text;
        // Leaves i on the type letter; the loop's own step then moves past it.
        i = j;
    }
    return out;
}

// An empty table text gives an empty result, whatever the arguments.
QString FmtRes(int number, const QVariantList &args) { return Fmt(StringTable::text(number), args); }

QString MissingDefinitions(const QString &what)
{
    return QStringLiteral("The definition database \"Trellon\" holds no %1. Load the definitions of your stations "
                          "with: ombrix_setupdb --import-definitions FILE.sql").arg(what);
}
}
