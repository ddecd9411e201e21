/*
 * Turns a typed density into a number and builds the console command that sets it.
 */
#include "DensityCommand.h"
#include "IEEEConvert.h"
#include <QLocale>
#include <cmath>
#include <limits>

namespace DensityCommand {
std::optional<double> ParseDensity(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = QLocale::system().toDouble(t, &ok);
    // The '.' form is tried only when the system's format does not accept the text.
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    // "nan", "inf" and values beyond a single are no density the console can take.
    if (!ok || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return v;
}

QString SetCommand(int tank, bool lastDelivery, double density)
{
    const IEEEConvert convert;
    // Tank 3, last delivery, density 2.0 gives "s61F", "03", "1" and "40000000", joined without
    // separators.
    return QStringLiteral("s61F") + QStringLiteral("%1").arg(tank, 2, 10, QLatin1Char('0'))
           + QLatin1Char(lastDelivery ? '1' : '0') + convert.FloatAsHex(density);
}
}
