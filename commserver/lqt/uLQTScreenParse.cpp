/*
 * Picks values out of printed monitor reports by position: a keyword is found in a line, and the
 * value is read beside it or from the same column of the line below. ExtractField and
 * ExtractAlarmField do this cutting; the typed extractors use them or scan the reply directly.
 * Columns are 1-based with 0 for an absent text, so a result of pos can feed copy unchanged.
 * ExtractCallTime alone turns a failure into a null time instead of an exception.
 */
#include "uLQTScreenParse.h"
#include "StringTable.h"
#include "uStrings.h"
#include <QLocale>

namespace {
QString text(int n) { return StringTable::text(n); }
const QString kCRLF = QStringLiteral("\r\n");

// copy(s, p, n) with a 1-based p.
QString copy(const QString &s, int p, int n) { return p < 1 ? s.left(qMax(0, n + p - 1)) : s.mid(p - 1, n); }
// Pos(a, b): 1-based, 0 when absent.
int pos(const QString &a, const QString &b) { return int(b.indexOf(a)) + 1; }
}

QString TLQTAlarmType::StateText() const { return State == 0 ? QStringLiteral("CURRENT:") : QStringLiteral("PRIOR:"); }

QString TLQTAlarmType::TypeText() const
{
    static const char *names[] = {"LIQUID ALARMS", "VAPOR ALARMS", "PUMP ALARMS", "AIR IN LINES:"};
    return QString::fromLatin1(names[Type & 3]);
}

QString TLQT3000AlarmType::TypeText() const
{
    static const char *names[] = {"WATER ALARMS", "PRODUCT ALARMS", "PUMP ALARMS", "AIR IN LINES:"};
    return QString::fromLatin1(names[Type & 3]);
}

// Only one trailing empty entry goes, the one left by a final CRLF. Blank lines inside the report
// stay, because values are found by counting one line down from a heading.
QStringList TLQTParser::SplitLines(const QString &reply)
{
    QStringList lines = reply.split(kCRLF);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The keyword is a column heading and the value starts in the next line at the heading's own
// column. With CALL TIME at column 12 and a width of 8, columns 12 to 19 of the line below are
// returned, untrimmed.
QString TLQTParser::ExtractField(const QString &reply, const QString &keyword, int width)
{
    const QStringList lines = SplitLines(reply);
    const int i = FirstLineWith(lines, keyword);
    if (i < 0)
        throw ENonFatalError(keyword + QLatin1Char(' ') + text(64781) + QStringLiteral(" [LQTParser.ExtractField]"));
    return copy(NextLine(lines, i), pos(keyword, lines.at(i)), width);
}

QString TLQTParser::ExtractAlarmField(const QString &reply, const TLQTAlarmType &alarmType)
{
    const QStringList lines = SplitLines(reply);
    const QString typeText = alarmType.TypeText();
    const int i = FirstLineWith(lines, typeText);
    if (i < 0)
        throw ENonFatalError(text(64705) + QStringLiteral(" [LQTParser.ExtractAlarmField]"));
    const QString &l = lines.at(i);
    const QString state = alarmType.StateText();
    switch (alarmType.Type) {
    case 2: {
        // The ten characters after the state word (starting at the word itself left only two).
        const int p = pos(state, l);
        return p == 0 ? QString() : copy(l, p + int(state.size()), 10);
    }
    case 3:
        return copy(l, pos(typeText, l) + int(typeText.size()), 10);
    default: {
        // The line below is first cut at the heading's column: pos takes the first state word it
        // meets, and one belonging to a heading further left would otherwise win.
        const QString &next = NextLine(lines, i);
        const QString s = copy(next, pos(typeText, l), int(next.size()));
        const int p = pos(state, s);
        return p == 0 ? QString() : copy(s, p + int(state.size()), 10);
    }
    }
}

// The text is a time ending in AM or PM, then the date, split at the first M. In "10:35 AM
// 3-14-1998" the M is character 8, so the time is "10:35 AM" and the next 11 characters give
// 3/14/1998.
QDateTime TLQTParser::ParseDateTime(const QString &value)
{
    if (value.contains(QLatin1String("NA")))
        throw ENoDataError(text(64735));
    if (value.trimmed().isEmpty())
        throw ENoDataError(text(64704));
    const int p = pos(QStringLiteral("M"), value);
    const QString datePart = copy(value, p + 1, 11).trimmed().replace(QLatin1Char('-'), QLatin1Char('/'));
    const QString timePart = copy(value, 1, p).trimmed();
    const QLocale c = QLocale::c();
    const QDate date = QDate::fromString(datePart, QStringLiteral("M/d/yyyy"));
    QTime time = c.toTime(timePart, QStringLiteral("h:mm AP"));
    if (!time.isValid())
        time = c.toTime(timePart, QStringLiteral("h:mm:ss AP"));
    if (p == 0 || !date.isValid() || !time.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(value.trimmed()));
    return QDateTime(date, time);
}

// Starts at the first ASCII digit of the reply and demands LOCATION somewhere after it. A failure
// of the date itself, "no data" included, reaches the caller as EParseError with the cause
// appended.
QDateTime TLQTParser::ExtractDateTime(const QString &reply)
{
    int start = -1;
    for (int i = 0; i < reply.size(); ++i)
        if (reply.at(i).isDigit() && reply.at(i).unicode() < 128) {
            start = i;
            break;
        }
    const QString fail = text(64706) + QStringLiteral(" [LQTParser.ExtractDateTime]");
    const QString rest = start < 0 ? QString() : reply.mid(start);
    if (start < 0 || !rest.contains(QLatin1String("LOCATION")))
        throw EParseError(fail);
    try {
        // The date line alone: a later "NA" of the report is not the date's.
        return ParseDateTime(rest.left(int(rest.indexOf(kCRLF))));
    } catch (const Exception &e) {
        throw EParseError(fail + kCRLF + e.Message());
    }
}

QString TLQTParser::ExtractVersion(const QString &reply)
{
    const QString tag = QStringLiteral(" [LQTParser.ExtractVersion]");
    const int p = int(reply.indexOf(QLatin1String("VERSION")));
    if (p < 0)
        throw EParseError(text(64707) + tag);
    // VERSION has 7 characters, so this is the one after it, which must be a blank. Further blanks
    // are skipped and the text up to the carriage return is the version.
    int i = p + 7;
    if (i >= reply.size() || reply.at(i) != QLatin1Char(' '))
        throw EParseError(text(64708) + tag);
    while (i < reply.size() && reply.at(i) == QLatin1Char(' '))
        ++i;
    const int cr = int(reply.indexOf(QLatin1Char('\r'), i));
    if (cr < 0)
        throw EParseError(text(64709) + tag);
    return reply.mid(i, cr - i);
}

// Gives 2 when the status word is exactly ALARM, and 0 for another word or an empty reply. The
// word starts at the first capital after STATUS, or from index 5 when STATUS is absent.
int TLQTParser::ExtractStatus(const QString &reply)
{
    if (reply.isEmpty())
        return 0;
    const int p = int(reply.indexOf(QLatin1String("STATUS")));
    int i = p < 0 ? 5 : p + 6;
    while (i < reply.size() && !(reply.at(i) >= QLatin1Char('A') && reply.at(i) <= QLatin1Char('Z')))
        ++i;
    const int blank = int(reply.indexOf(QLatin1Char(' '), i));
    if (i >= reply.size() || blank < 0)
        throw EParseError(text(64710) + QStringLiteral(" [LQTParser.ExtractStatus]"));
    return reply.mid(i, blank - i) == QLatin1String("ALARM") ? 2 : 0;
}

// DISABLED fills the same eight columns as a time; it fits neither format and so ends as a null
// time, as does a missing heading.
QTime TLQTParser::ExtractCallTime(const QString &reply)
{
    try {
        const QString t = ExtractField(reply, QStringLiteral("CALL TIME"), 8).trimmed();
        QTime v = QLocale::c().toTime(t, QStringLiteral("h:mm AP"));
        if (!v.isValid())
            v = QTime::fromString(t, QStringLiteral("H:mm"));
        return v.isValid() ? v : QTime();
    } catch (...) {
        return QTime();
    }
}

// Reads the same field as ExtractCallTime but lets a missing heading throw, so that is not
// mistaken for a setting.
bool TLQTParser::ExtractCallEnabled(const QString &reply)
{
    return ExtractField(reply, QStringLiteral("CALL TIME"), 8) != QLatin1String("DISABLED");
}

bool TLQTParser::ExtractAutoDSM(const QString &reply)
{
    return ExtractField(reply, QStringLiteral("CLOCK MODE"), 3) != QLatin1String("STM");
}

qint32 TLQTParser::ExtractTargetByNum(const QString &line, int n)
{
    const QString key = QLatin1Char('#') + QString::number(n) + QStringLiteral(" TARGET:");
    const int p = pos(key, line);
    if (p == 0)
        throw ENonFatalError(text(64711) + QStringLiteral(" [LQTParser.ExtractTargetByNum]"));
    const QString v = copy(line, p + int(key.size()), 8).trimmed();
    return v == QLatin1String("NA") ? -1 : ToInt(v);
}

// A plain substring test, so n has to stay a single digit: "1" would also be found in "12".
quint8 TLQTParser::AlarmFlag(const QString &field, int n) { return field.contains(QString::number(n)) ? 2 : 0; }

int TLQTParser::FirstLineWith(const QStringList &lines, const QString &keyword)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(keyword))
            return i;
    return -1;
}

const QString &TLQTParser::NextLine(const QStringList &lines, int i)
{
    if (i + 1 >= lines.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(i + 1));
    return lines.at(i + 1);
}

qint32 TLQTParser::ToInt(const QString &t)
{
    bool ok = false;
    const qint32 v = t.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
    return v;
}
