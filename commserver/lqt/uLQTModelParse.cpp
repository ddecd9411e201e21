// The model routines of the LQT 2000, 3000 and 4000 report parsers.
#include "StringTable.h"
#include "uLQTScreenParse.h"
#include "uStrings.h"

namespace {
QString text(int n) { return StringTable::text(n); }
const QString kCRLF = QStringLiteral("\r\n");

// Targets[from..from+3] from the first line containing "#<from> TARGET".
template <typename Record>
void fillTargets(Record &r, const QStringList &lines, int from, const QString &failure)
{
    const int i = TLQTParser::FirstLineWith(lines, QStringLiteral("#%1 TARGET").arg(from));
    if (i < 0)
        throw ENonFatalError(failure);
    for (int n = from; n < from + 4; ++n)
        r.Targets[n] = TLQTParser::ExtractTargetByNum(lines.at(i), n);
}

template <typename Record>
std::unique_ptr<Record> targets(const QString &reply, bool eight, const QString &failure)
{
    auto r = std::make_unique<Record>();
    const QStringList lines = TLQTParser::SplitLines(reply);
    fillTargets(*r, lines, 1, failure);
    if (eight)
        fillTargets(*r, lines, 5, failure);
    return r;
}

template <typename Record>
std::unique_ptr<Record> alarms(const QString &reply, const TLQTAlarmType &alarmType)
{
    auto r = std::make_unique<Record>();
    const QString field = TLQTParser::ExtractAlarmField(reply, alarmType);
    for (int n = 1; n <= r->Count(); ++n)
        r->Flags[n] = TLQTParser::AlarmFlag(field, n);
    return r;
}

// The trimmed four characters after a keyword; absent gives 0, "?" gives -1 when allowed.
int pumpSetting(const QString &reply, const QString &keyword, bool questionMark, const QString &failure)
{
    try {
        const QStringList lines = TLQTParser::SplitLines(reply);
        const int i = TLQTParser::FirstLineWith(lines, keyword);
        if (i < 0)
            return 0;
        const QString &l = lines.at(i);
        const QString v = l.mid(l.indexOf(keyword) + keyword.size(), 4).trimmed();
        if (questionMark && v == QLatin1String("?"))
            return -1;
        return TLQTParser::ToInt(v);
    } catch (const Exception &e) {
        throw ENonFatalError(failure + kCRLF + e.Message());
    }
}

std::unique_ptr<TLQT4000LeakTest> leakTest(const QString &reply, const QString &kind)
{
    auto r = std::make_unique<TLQT4000LeakTest>();
    const QStringList lines = TLQTParser::SplitLines(reply);
    const int i = TLQTParser::FirstLineWith(lines, QStringLiteral("#1 ") + kind);
    if (i < 0)
        throw ENoDataError(text(64775));
    const QString &heading = lines.at(i), &next = TLQTParser::NextLine(lines, i);
    for (int n = 1; n <= 4; ++n) {
        const int col = int(heading.indexOf(QStringLiteral("#%1 ").arg(n) + kind));
        // Nineteen characters hold "hh:nn AM mm-dd-yyyy" whole.
        const QString value = col < 0 ? QString() : next.mid(col, 19);
        try {
            r->Dates[n] = TLQTParser::ParseDateTime(value);
        } catch (const ENoDataError &) {
            r->Dates[n] = QDateTime();
        }
    }
    return r;
}

// The first line containing "#1 PRESSURE:" and, per line n, the column after its key.
struct PressureLine {
    QStringList lines;
    int index = -1;
    explicit PressureLine(const QString &reply) : lines(TLQTParser::SplitLines(reply))
    {
        index = TLQTParser::FirstLineWith(lines, QStringLiteral("#1 PRESSURE:"));
        if (index < 0)
            throw ENoDataError(text(64775));
    }
    const QString &line() const { return lines.at(index); }
    QString key(int n) const { return QStringLiteral("#%1 PRESSURE:").arg(n); }
    int column(int n) const
    {
        const int c = int(line().indexOf(key(n)));
        if (c < 0)
            throw ENonFatalError(key(n) + QLatin1Char(' ') + text(64781) + QStringLiteral(" [LQT4000Parser.ExtractLinePressure]"));
        return c;
    }
    const QString &next() const { return TLQTParser::NextLine(lines, index); }
};

// Line time (before "/") or line target (after it) under each line's pressure heading.
std::array<qint32, 5> timeOrTarget(const QString &reply, bool target)
{
    std::array<qint32, 5> out{};
    const PressureLine p(reply);
    for (int n = 1; n <= 4; ++n) {
        const QString r = p.next().mid(p.column(n));
        if (r.left(7).contains(QLatin1String("NA"))) {
            out[n] = -1;
            continue;
        }
        const int slash = int(r.indexOf(QLatin1Char('/')));
        if (!target) {
            const int colon = int(r.indexOf(QLatin1Char(':')));
            out[n] = TLQTParser::ToInt(r.mid(colon + 1, slash < 0 ? -1 : slash - colon - 1));
        } else {
            const int blank = int(r.indexOf(QLatin1Char(' '), slash + 1));
            out[n] = TLQTParser::ToInt(r.mid(slash + 1, blank < 0 ? -1 : blank - slash));
        }
    }
    return out;
}
}

std::unique_ptr<TLQT2000ProbeTarget> TLQT2000Parser::ExtractProbeTarget(const QString &reply)
{
    return targets<TLQT2000ProbeTarget>(reply, false, QStringLiteral("Cannot extract LQT 2000 Probe Target. [LQT2000Parser.ExtractProbeTarget]"));
}

std::unique_ptr<TLQT2000Alarms> TLQT2000Parser::ExtractAlarms(const QString &reply, const TLQTAlarmType &alarmType)
{
    return alarms<TLQT2000Alarms>(reply, alarmType);
}

std::unique_ptr<TLQT3000ProbeTarget> TLQT3000Parser::ExtractProbeTarget(const QString &reply)
{
    return targets<TLQT3000ProbeTarget>(reply, true, QStringLiteral("Cannot extract LQT 3000 Probe Target. [LQT3000Parser.ExtractProbeTarget]"));
}

std::unique_ptr<TLQT3000Alarms> TLQT3000Parser::ExtractAlarms(const QString &reply, const TLQT3000AlarmType &alarmType)
{
    return alarms<TLQT3000Alarms>(reply, alarmType);
}

std::unique_ptr<TLQT4000ProbeTarget> TLQT4000Parser::ExtractProbeTarget(const QString &reply)
{
    return targets<TLQT4000ProbeTarget>(reply, true, text(64776) + QStringLiteral(" [LQT4000Parser.ExtractProbeTarget]"));
}

int TLQT4000Parser::ExtractNumPumps(const QString &reply)
{
    return pumpSetting(reply, QStringLiteral("NUMBER OF PUMPS:"), false, text(64777) + QStringLiteral(" [LQTParser.ExtractNumPumps]"));
}

int TLQT4000Parser::ExtractPumpOffPeriod(const QString &reply)
{
    return pumpSetting(reply, QStringLiteral("PUMP OFF PERIOD:"), true, text(64778) + QStringLiteral(" [LQT4000Parser.ExtractPumpOffPeriod]"));
}

int TLQT4000Parser::ExtractPumpShutdownMode(const QString &reply)
{
    return pumpSetting(reply, QStringLiteral("PROBE MODE:"), true, text(64779) + QStringLiteral("  [LQT4000Parser.ExtractPumpShutdownMode]"));
}

std::unique_ptr<TLQT4000Alarms> TLQT4000Parser::ExtractAlarms(const QString &reply, const TLQTAlarmType &alarmType)
{
    try {
        return alarms<TLQT4000Alarms>(reply, alarmType);
    } catch (const Exception &e) {
        throw ENonFatalError(text(64780) + QStringLiteral("  [LQT4000Parser.ExtractAlarms]") + kCRLF + e.Message());
    }
}

std::unique_ptr<TLQT4000PumpAlarms> TLQT4000Parser::ExtractPumpAlarms(const QString &reply, const TLQTAlarmType &alarmType)
{
    if (alarmType.Type < 2)
        throw ENonFatalError(uStrings::Fmt(text(64782), {alarmType.TypeText()}) + QStringLiteral(". [LQT4000Parser.ExtractPumpAlarms]"));
    try {
        return alarms<TLQT4000PumpAlarms>(reply, alarmType);
    } catch (const Exception &e) {
        throw ENonFatalError(text(64780) + QStringLiteral("  [LQT4000PumpParser.ExtractAlarms]") + kCRLF + e.Message());
    }
}

std::unique_ptr<TLQT4000LeakTest> TLQT4000Parser::ExtractStdLeakTest(const QString &reply)
{
    try {
        return leakTest(reply, QStringLiteral("STD."));
    } catch (const Exception &e) {
        throw ENonFatalError(text(64783) + QStringLiteral(" [LQT4000Parser.ExtractStdLeakTest]") + kCRLF + e.Message());
    }
}

std::unique_ptr<TLQT4000LeakTest> TLQT4000Parser::ExtractPrecLeakTest(const QString &reply)
{
    try {
        return leakTest(reply, QStringLiteral("PREC."));
    } catch (const Exception &e) {
        throw ENonFatalError(text(64752) + QStringLiteral(" [LQT4000Parser.ExtractPrecLeakTest]") + kCRLF + e.Message());
    }
}

std::array<double, 5> TLQT4000Parser::ExtractLinePressure(const QString &reply)
{
    std::array<double, 5> out{};
    const PressureLine p(reply);
    for (int n = 1; n <= 4; ++n) {
        const int at = p.column(n) + int(p.key(n).size());
        if (p.line().mid(at, 3).trimmed() == QLatin1String("NA")) {
            out[n] = -1.0;
            continue;
        }
        // Any character but blanks, signs, digits and exponents reads as the decimal separator.
        const QString v = p.line().mid(at, 5).trimmed();
        out[n] = v.isEmpty() ? 0.0 : uStrings::StrToFloatAnySeparator(v);
    }
    return out;
}

std::array<qint32, 5> TLQT4000Parser::ExtractLineTime(const QString &reply) { return timeOrTarget(reply, false); }

std::array<qint32, 5> TLQT4000Parser::ExtractLineTarget(const QString &reply) { return timeOrTarget(reply, true); }
