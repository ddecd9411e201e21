/*
 * Builds display lines and console commands from plain values, changing nothing outside.
 * diagnosticLines() puts a tank's report together from the smaller helpers: lastChars() trims the
 * software number, probeTypeText() names the probe, fixed() writes the measures and
 * diagnosticLine() lines up the colons. Captions come from the string table; numbers with decimals
 * follow the system's locale.
 */
#include "SetupScreenText.h"
#include "StringTable.h"
#include "model/TankMembers.h"
#include <QLocale>
#include <cmath>

namespace SetupScreenText {
QString lastChars(const QString &text, int n) { return text.size() <= n ? text : text.right(n); }

QStringList aboutLines(const QString &softwareNumber, const QString &softwareCreated, bool typeC)
{
    const QString blank = QStringLiteral(" ");
    QStringList lines{LoadResString(5055) + blank + LoadResString(5060),
                      LoadResString(5056) + blank + lastChars(softwareNumber, 14),
                      LoadResString(5057) + blank + lastChars(softwareCreated, 16),
                      QString(),
                      LoadResString(5058),
                      LoadResString(5109),
                      LoadResString(5110)};
    if (typeC) lines << LoadResString(753);
    return lines;
}

QString probeTypeText(int probeType, const QString &code)
{
    if (probeType == 1) return QStringLiteral("CAP0");
    if (probeType == 2) return QStringLiteral("CAP1");
    if (probeType == 3) {
        // Up to two codes share one text, with a null in the second slot where there is just one;
        // "D012" gives ZORV2 as "C001" does.
        static const struct {
            const char *codes[2];
            const char *text;
        } zorv[] = {{{"C000", "D011"}, "ZORV1"}, {{"C001", "D012"}, "ZORV2"}, {{"D000", nullptr}, "ZORV3"},
                    {{"D001", nullptr}, "ZORV4"}, {{"D002", nullptr}, "ZORV5"}, {{"D003", nullptr}, "ZORV6"},
                    {{"D004", nullptr}, "ZORV7"}, {{"D005", "D021"}, "ZORV8"},  {{"D006", "D022"}, "ZORV9"},
                    {{"D007", "D023"}, "ZORV10"}, {{"D008", "D024"}, "ZORV11"}, {{"D009", nullptr}, "ZORV12"}};
        for (const auto &z : zorv)
            for (const char *c : z.codes)
                if (c && code == QLatin1String(c)) return QLatin1String(z.text);
    }
    // Reached by other types and by type 3 with a code not in the table.
    return LoadResString(4599);
}

QString diagnosticLine(const QString &label, const QString &value)
{
    // A label of 5 characters gets 10 blanks, one of 15 none. One of 18 gets 3, as abs() keeps the
    // count positive, so its colon stands further right.
    return label + QString(int(std::abs(label.size() - 15)), QLatin1Char(' ')) + QStringLiteral(":  ") + value;
}

namespace {
// "###0.0" and "###0.000": at least one digit before the point.
QString fixed(double v, int decimals)
{
    // A copy, so the option stays local. It keeps 1234.5 from being written with a thousands
    // separator.
    QLocale regional = QLocale::system();
    regional.setNumberOptions(QLocale::OmitGroupSeparator);
    return regional.toString(v, 'f', decimals);
}
}

QStringList diagnosticLines(const QString &softwareNumber, int tank, const ProbeConfigEntry &p)
{
    return {LoadResString(5055) + QStringLiteral("    ") + lastChars(softwareNumber, 14),
            QString(),
            diagnosticLine(LoadResString(4996), QString::number(tank)),
            diagnosticLine(LoadResString(5063), probeTypeText(p.ProbeType, p.ProbeId)),
            diagnosticLine(LoadResString(5064), p.SerialNumber),
            diagnosticLine(LoadResString(5065), QStringLiteral("0X") + p.ProbeId),
            diagnosticLine(LoadResString(5066), fixed(p.ProbeLength, 1)),
            diagnosticLine(LoadResString(5067), fixed(p.Gradient, 3)),
            diagnosticLine(LoadResString(5068), QString::number(p.SampleCount))};
}

QString testCommand(bool start, int tank)
{
    const QString prefix = start ? QStringLiteral("S052") : QStringLiteral("S053");
    // A negative tank becomes "00" instead of a signed number. Two is the least width: 3 gives
    // "03".
    return prefix + QStringLiteral("%1").arg(tank < 0 ? 0 : tank, 2, 10, QLatin1Char('0'));
}
}
