/*
 * Turns set-up values into the console's command texts, and its meter map and event lines into
 * table texts. The functions keep no state, so the screens can call them in any order. Bad or
 * missing input gives a shorter or empty result, not an error.
 */
#include "ReconSetupRules.h"
#include "model/JQXM1Members.h"
#include "utilities.h"
#include <charconv>

namespace ReconSetupRules {

QStringList reportReads() { return {"i79500", "i79600", "i79700", "i79800", "i79900"}; }

// A negative count becomes 1: -3 gives 1, 45 gives 31 and 7 stays 7.
int shownDays(int days) { return days == 0 || days > 31 ? 31 : qMax(days, 1); }

QString singleText(double value)
{
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, float(value));
    // to_chars writes no end mark, so the length comes from its end pointer.
    return QString::fromLatin1(text, int(r.ptr - text));
}

bool isNumber(const QString &text, double *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok && value) *value = v;
    return ok;
}

QStringList reportSetCommands(int periodIndex, int days, bool alarmOn, double threshold, double offset)
{
    // Pads to two digits: period index 0 with 7 days gives s7950001 and s7960007.
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QStringList c{QStringLiteral("s79500") + two(periodIndex + 1), QStringLiteral("s79600") + two(days)};
    if (!alarmOn) return c << QStringLiteral("s7970001");
    c << QStringLiteral("s7970002");
    c << QStringLiteral("s79800") + utilities::SingleToHex(float(threshold));
    c << QStringLiteral("s79900") + utilities::SingleToHex(float(offset));
    return c;
}

QList<MeterRow> meterRows(const JQXM1Members &model, int limit)
{
    QList<MeterRow> rows;
    // The meter index starts at -1, one below the positions. Tank 0 means no entry.
    for (int p = 0; p <= 99; ++p)
        for (int m = -1; m <= 99; ++m) {
            const qint16 tank = model.MeterMap(p, m);
            if (tank == 0) continue;
            if (rows.size() >= limit) return rows;
            rows.append({QString::number(p), QString::number(m), QString::number(tank)});
        }
    return rows;
}

QStringList tankList(const std::array<bool, 7> &meterDataEnabled)
{
    QStringList l{QStringLiteral("0")};
    for (int t = 1; t <= 6; ++t)
        if (meterDataEnabled[size_t(t)]) l << QString::number(t);
    // With tanks 1 and 3 enabled the list is 0, 1, 3, 99.
    return l << QStringLiteral("99");
}

QStringList meterSetCommands(const QList<MeterRow> &rows)
{
    QStringList c;
    for (const MeterRow &r : rows)
        if (!r.fuelPos.isEmpty() && !r.meter.isEmpty() && !r.tank.isEmpty())
            c << QStringLiteral("S7B100 3 1 %1 %2 %3").arg(r.fuelPos, r.meter, r.tank);
    return c;
}

bool meterKeyAccepted(QChar c) { return (c >= u'0' && c <= u'9') || c == u'?' || c == u'\b'; }

QStringList meterEventColumns(const QString &line)
{
    const QStringList pieces = line.split(QLatin1Char(' '));
    // Double blanks count here as empty pieces, but the columns are taken from the non-empty
    // words.
    if (!line.contains(QLatin1Char(' ')) || pieces.size() < 10) return {};
    QStringList words;
    for (const QString &p : pieces)
        if (!p.isEmpty()) words << p;
    QStringList columns(6);
    // Words 4 and 5 are passed over: "a b c d e f g h i j" gives a, b, c, d, g, h.
    static const int take[] = {0, 1, 2, 3, 6, 7};
    for (int i = 0; i < 6; ++i) columns[i] = take[i] < words.size() ? words.at(take[i]) : QString();
    return columns;
}
}
