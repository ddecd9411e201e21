#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

struct ConsoleSetupModel;

// The temperature screen: the reference temperature of the temperature compensation and the
// switch that prints the compensated volume.
namespace TemperatureRules {

QStringList readBatch();

// The reference as the fill shows it: whole digits without leading zeros, the separator always,
// then up to two decimals without trailing zeros ("15.", "15.5", ".25").
QString fillText(double value, const QLocale &locale);

struct Check {
    bool ok = false;
    double value = 0;
    QString message; // the refusal, title "Error"
};
// The text read as a number by the locale (the separator alone is 0), then the unit's range:
// -40 to 48.9 for "C", -40 to 120 for any other unit.
Check check(const QString &text, const QString &unit, const QLocale &locale);

// "S50D00" + the switch, "S50E00" + the reference as "." decimal text, then the read-backs.
QStringList saveBatch(int printTCVolume, double reference);
}
