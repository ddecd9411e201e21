/*
 * Turns the console setup model and the tank setup arrays into caption and value lines for one
 * tank. SetUpLines and LimitLines pass each value through a small formatter and then through Line,
 * which pads the caption so that the values line up in a fixed-pitch list. The per-tank arrays are
 * indexed by the tank number itself, from 1 to 32, so both functions check the range before they
 * touch them.
 */
#include "TankSetupText.h"
#include "ConsoleSetupModel.h"
#include "TankSetupArrays.h"
#include <QLocale>

namespace {
// Uses the system's decimal sign but no thousands separator: 1234.5 with two decimals reads
// 1234.50 or 1234,50, depending on the regional settings.
QString fixed(double v, int decimals)
{
    QLocale regional = QLocale::system();
    regional.setNumberOptions(QLocale::OmitGroupSeparator);
    return regional.toString(v, 'f', decimals);
}
QString onOff(int v) { return v != 0 ? QStringLiteral("ON") : QStringLiteral("OFF"); }
QString percent(int v) { return QString::number(v) + QStringLiteral("%"); }

// A type outside the four names is shown as its number, so 7 reads "7" and the table is not
// indexed past its end.
QString chartType(int type)
{
    static const char *const names[] = {"1 POINT", "4 POINT", "LINEAR", "20 POINT"};
    return type >= 0 && type <= 3 ? QLatin1String(names[type]) : QString::number(type);
}

// Reads the tank's row of the matrix and lists the columns that hold 1: ones in columns 2 and 5
// give "2, 5", and a row without any gives "NONE".
QString manifolds(const TankSetupValueMembers &s, int tank)
{
    QStringList with;
    for (int p = 1; p <= 32; ++p)
        if (s.TankManifoldMatrix[std::size_t(tank)][std::size_t(p)] == 1) with << QString::number(p);
    return with.isEmpty() ? QStringLiteral("NONE") : with.join(QStringLiteral(", "));
}
}

namespace TankSetupText {
QList<int> ConfiguredTanks(int lastTank)
{
    QList<int> tanks;
    for (int t = 1; t <= qMin(lastTank, 32); ++t)
        if (TankSetupArrays().TankActiveFlag[std::size_t(t)] == 2) tanks << t;
    return tanks;
}

// leftJustified pads but does not cut. "CAPACITY" (8 characters) gets 14 blanks; a caption of 22
// or more characters would run straight into its value, so keep new captions shorter.
QString Line(const QString &caption, const QString &value) { return caption.leftJustified(22, QLatin1Char(' ')) + value; }

QStringList SetUpLines(const ConsoleSetupModel &m, int tank)
{
    if (tank < 1 || tank > 32) return {};
    const std::size_t t = std::size_t(tank);
    const TankSetupArrayTable &a = TankSetupArrays();
    const TankSetupValueMembers &s = m.tankSetup;
    QStringList lines{Line(QStringLiteral("LABEL"), a.TankLabel[t].trimmed()),
                      Line(QStringLiteral("CAPACITY"), QString::number(m.tankLimits.TankCapacityWhole[t])),
                      Line(QStringLiteral("DIAMETER"), fixed(a.TankDiameter[t], 2)),
                      Line(QStringLiteral("TANK PROFILE"), chartType(m.charts.TankChartTable[t].ChartType)),
                      Line(QStringLiteral("THERMAL COEFFICIENT"), fixed(a.TankThermalCoefficient[t], 6)),
                      Line(QStringLiteral("TANK TILT"), fixed(s.TankTilt[t], 2))};
    // The stick offset line depends on a console setting, so the result has 10 or 11 lines and the
    // rows after it shift. Find a line by its caption, not by its position.
    if (m.jqxm1.StickHeightOffset == 1) lines << Line(QStringLiteral("STICK OFFSET"), fixed(s.TankStickOffset[t], 2));
    lines << Line(QStringLiteral("FLOAT SIZE"), QString::number(s.TankFloatSize[t]))
          << Line(QStringLiteral("FIXED LABEL"), QString::number(s.TankFixedLabel[t]))
          << Line(QStringLiteral("METER DATA ENABLED"), onOff(s.TankMeterDataEnabled[t]))
          << Line(QStringLiteral("MANIFOLD STATUS"), manifolds(s, tank));
    return lines;
}

// The three test fail lines compare with 1 before onOff, so a flag of 2 reads OFF here. METER DATA
// ENABLED in SetUpLines passes its flag directly, and there 2 reads ON.
QStringList LimitLines(const ConsoleSetupModel &m, int tank)
{
    if (tank < 1 || tank > 32) return {};
    const std::size_t t = std::size_t(tank);
    const TankLimitMembers &l = m.tankLimits;
    const TankSetupValueMembers &s = m.tankSetup;
    return {Line(QStringLiteral("CAPACITY"), QString::number(l.TankCapacityWhole[t])),
            Line(QStringLiteral("MAX PRODUCT"), QString::number(l.TankMaxProductWhole[t])),
            Line(QStringLiteral("LOW PRODUCT"), QString::number(l.TankLowProductWhole[t])),
            Line(QStringLiteral("DELIVERY LIMIT"), QString::number(l.TankDeliveryLimitWhole[t])),
            Line(QStringLiteral("DELIVERY NEEDED"), percent(l.TankDeliveryNeededPercent[t])),
            Line(QStringLiteral("DELIVERY DELAY"), QString::number(s.TankDeliveryDelay[t])),
            Line(QStringLiteral("HIGH WATER"), fixed(s.TankHighWaterLimit[t], 2)),
            Line(QStringLiteral("OVERFILL"), percent(s.TankOverfillPercent[t])),
            Line(QStringLiteral("GROSS TEST FAIL"), onOff(s.TankGrossTestFailAlarm[t] == 1)),
            Line(QStringLiteral("PERIODIC TEST FAIL"), onOff(s.TankPeriodicTestFailAlarm[t] == 1)),
            Line(QStringLiteral("ANNUAL TEST FAIL"), onOff(s.TankAnnualTestFailAlarm[t] == 1)),
            Line(QStringLiteral("ANN LEAK TEST MIN"), percent(s.TankAnnualTestMinPercent[t])),
            Line(QStringLiteral("PER LEAK TEST MIN"), percent(s.TankPeriodicTestMinPercent[t]))};
}
}
