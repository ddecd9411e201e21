/*
 * Shows, checks and sends the reference temperature and the switch for printing the compensated
 * volume. fillText produces the text for the screen, check turns the typed text back into a number
 * within the unit's limits, and saveBatch builds the commands from the results.
 */
#include "TemperatureRules.h"
#include "ConsoleSetupModel.h"
#include "GeneralText.h"
#include <cmath>

namespace TemperatureRules {

QStringList readBatch() { return {QStringLiteral("i50D00"), QStringLiteral("i50E00"), QStringLiteral("i51700")}; }

QString fillText(double value, const QLocale &locale)
{
    const double rounded = std::round(value * 100.0) / 100.0;
    // The sign comes from the rounded value, so -0.001 shows no minus sign.
    const bool negative = rounded < 0;
    const qint64 hundredths = qint64(std::llround(std::fabs(rounded) * 100.0));
    const qint64 whole = hundredths / 100;
    // Padding keeps the place of a leading zero: 15.05 leaves 5 hundredths, which must become "05"
    // and not "5". For 15.5 the "50" is then cut to "5".
    QString decimals = QString::number(hundredths % 100).rightJustified(2, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    QString out = negative ? QString(locale.negativeSign()) : QString();
    if (whole != 0) out += QString::number(whole);
    return out + locale.decimalPoint() + decimals;
}

Check check(const QString &text, const QString &unit, const QLocale &locale)
{
    Check c;
    QString t = text.trimmed();
    const QString separator = locale.decimalPoint();
    // fillText shows 0 as the bare separator and 15 as "15.", so both forms are completed with a
    // zero before the locale parses them.
    if (t == separator) t = QStringLiteral("0");
    else if (t.endsWith(separator)) t += QLatin1Char('0');
    bool ok = false;
    const double v = locale.toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) {
        c.message = QStringLiteral("You must enter a numeric value for the TC Reference!!");
        return c;
    }
    const bool celsius = unit == QLatin1String("C");
    const double top = celsius ? 48.9 : 120.0;
    // Both limits are themselves accepted: with unit "C", 48.9 passes and 49 is refused.
    if (v < -40.0 || v > top) {
        c.message = celsius ? QStringLiteral("You must enter a number between -40 and 48.9 for the TC reference")
                            : QStringLiteral("You must enter a number between -40 and 120 for the TC reference");
        return c;
    }
    c.ok = true;
    c.value = v;
    return c;
}

QStringList saveBatch(int printTCVolume, double reference)
{
    return {QStringLiteral("S50D00") + QString::number(printTCVolume ? 1 : 0),
            QStringLiteral("S50E00") + General::FormatNumberForSQL(reference), QStringLiteral("i50D00"),
            QStringLiteral("i50E00"), QStringLiteral("i51700")};
}

}
