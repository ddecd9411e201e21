/*
 * Formats tank values into columns of fixed width. Each wrapper picks an array from the live or
 * set-up table, at() checks the tank number, and FormatNumber shares out the width:
 * integerPartCount tells how much the whole part needs, and withDecimals writes the digits that
 * still fit.
 */
#include "FormatDigitsValues.h"
#include "decoders/InventoryDecoders.h"
#include "TankSetupArrays.h"
#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace {

// Characters of the value in front of its decimal point, the minus sign included. The small term
// makes exact powers of ten, whose computed logarithm can fall just short, count all their digits.
int integerPartCount(double x)
{
    const double ln10 = std::log(10.0);
    // The 2 added covers the first digit and the minus sign: -25.3 gives floor(1.40) + 2 = 3.
    // Values between -1 and 0 count 2, for "-0".
    if (x < 0) {
        if (x > -1) return 2;
        return int(std::floor(std::log(-x) / ln10 + 0.00001)) + 2;
    }
    if (x < 1) return 1;
    return int(std::floor(std::log(x) / ln10 + 0.00001)) + 1;
}

// The value rounded to n decimals, half away from zero, no thousands separators, the regional
// decimal separator (the default locale: the system's unless a test sets another).
QString withDecimals(double x, int n)
{
    if (n < 0) n = 0;
    const bool negative = std::signbit(x) && x != 0;
    const double m = std::fabs(x);
    QString digits;
    if (n <= 15 && m < 1e15) {
        const double scale = std::pow(10.0, n);
        const double r = std::round(m * scale); // half away from zero
        // Below this bound a double holds every whole number exactly, so the conversion to qint64
        // loses nothing; larger values use Qt's own formatting.
        if (r < 9e15) {
            digits = QString::number(qint64(r));
            if (n > 0) {
                // Zeros make room for a digit before the point: 0.05 with n = 2 gives "5", then
                // "005", then "0.05".
                if (digits.size() <= n) digits.prepend(QString(n + 1 - digits.size(), QLatin1Char('0')));
                digits.insert(digits.size() - n, QLatin1Char('.'));
            }
        }
    }
    if (digits.isEmpty())
        digits = QString::number(m, 'f', n);
    if (n > 0) {
        // Both ways above write a "."; it sits n + 1 places from the end, where the regional
        // separator replaces it.
        const QString point = QLocale().decimalPoint();
        if (point != QLatin1String("."))
            digits.replace(digits.size() - n - 1, 1, point);
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

const decoders::tank::LiveTankValueTable &live() { return decoders::tank::LiveTankValues(); }
const TankSetupArrayTable &setup() { return TankSetupArrays(); }

template <typename T> double at(const std::array<T, 33> &a, int tank)
{
    if (tank < 0 || tank > 32) throw std::out_of_range("tank number outside 0 to 32");
    return double(a[std::size_t(tank)]);
}
}

namespace FormatDigitsValues {

// For 123.456 with 2 decimals the whole part takes 3. Width 2 gives "**", 3 gives "123", 4 gives "
// 123" because a separator would have no digit after it, 5 gives "123.5", 6 gives "123.46" and 8
// gives "  123.46".
QString FormatNumber(double value, int width, int decimals)
{
    if (width <= 0) return QString();
    if (!std::isfinite(value)) return QString(width, QLatin1Char('*'));
    const qint64 w = width, a = integerPartCount(value), d = decimals;
    if (w < a) return QString(width, QLatin1Char('*'));
    if (w == a) return withDecimals(value, 0);
    if (w == a + 1) return QLatin1Char(' ') + withDecimals(value, 0);
    if (w < a + d + 1) return withDecimals(value, int(w - a - 1));
    // Without decimals there is no separator, so the padding is w - a, not one less.
    if (d <= 0) return QString(int(w - a), QLatin1Char(' ')) + withDecimals(value, 0);
    return QString(int(w - a - d - 1), QLatin1Char(' ')) + withDecimals(value, decimals);
}

QString FormatVolume(int tank) { return FormatNumber(at(live().Volume, tank), 7, 0); }
QString FormatTCVolume(int tank) { return FormatNumber(at(live().TCVolume, tank), 7, 0); }
QString FormatCapacity(int tank) { return FormatNumber(at(setup().TankCapacity, tank), 8, 0); }
QString FormatUllage(int tank) { return FormatNumber(at(live().Ullage, tank), 7, 0); }
QString FormatLowProduct(int tank) { return FormatNumber(at(setup().TankLowProduct, tank), 6, 0); }
QString FormatHeight(int tank, int decimals) { return FormatNumber(at(live().Height, tank), 6, decimals); }
QString FormatWaterVolume(int tank) { return FormatNumber(at(live().WaterVolume, tank), 6, 0); }
QString FormatWaterHeight(int tank) { return FormatNumber(at(live().WaterHeight, tank), 6, 2); }
QString FormatMass(int tank) { return FormatNumber(at(live().Mass, tank), 6, 2); }
QString FormatTemperature(int tank) { return FormatNumber(at(live().Temperature, tank), 6, 2); }
QString FormatMaxProduct(int tank) { return FormatNumber(at(setup().TankMaxProduct, tank), 8, 0); }
QString FormatHighProduct(int tank) { return FormatNumber(at(setup().TankHighProduct, tank), 7, 0); }
QString FormatOverfillLimit(int tank) { return FormatNumber(at(setup().TankOverfillLimit, tank), 7, 0); }
QString FormatDeliveryNeeded(int tank) { return FormatNumber(at(setup().TankDeliveryLimit, tank), 6, 0); }
QString FormatDiameter(int tank) { return FormatNumber(at(setup().TankDiameter, tank), 6, 0); }
QString FormatDensity(int tank) { return FormatNumber(at(live().Density, tank), 7, 2); }
QString FormatEnteredDensity(int tank) { return FormatNumber(at(live().EnteredDensity, tank), 6, 2); }
// 0.0007 fills the width exactly as "0.000700"; a negative value gives up one decimal to its sign,
// "-0.00070".
QString FormatThermalCoefficient(int tank) { return FormatNumber(at(setup().TankThermalCoefficient, tank), 8, 6); }
QString FormatTCDensity(int tank) { return FormatNumber(at(live().TCDensity, tank), 7, 2); }
}
