/*
 * Checks the fixed-width number texts of the tank pictures and the conversion of stored colours.
 * FormatNumber holds the rules for width, decimals and rounding, and is tested directly with plain
 * numbers and under a German locale. The functions named after one value are tested through the
 * live and set-up arrays, to show which array, width and decimals each one uses.
 */
#include "FormatDigitsValues.h"
#include "OleColor.h"
#include "TankPictureFixture.h"
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace F = FormatDigitsValues;

namespace {
class FormatDigits : public TankPictureTest {};

struct NumberCase {
    double value;
    int width, decimals;
    const char *text;
};
}

TEST_F(FormatDigits, FormatNumberRules)
{
    // Numbers are padded with blanks on the left up to the width. When space is short, decimals go
    // first: 1234.567 in six places has room for four digits, the separator and one decimal. When
    // even the whole part does not fit, the width is filled with asterisks, as it is for NaN and
    // infinity. Width 0 gives an empty text.
    const NumberCase cases[] = {
        {0, 6, 2, "  0.00"},
        {0, 7, 0, "      0"},
        {0.5, 6, 2, "  0.50"},
        {20000000, 7, 0, "*******"},       // the whole part does not fit
        {1234567, 7, 0, "1234567"},        // just fits: nothing added
        {100000, 7, 0, " 100000"},         // one blank
        {1234.567, 6, 2, "1234.6"},        // room for one decimal only
        {1000, 6, 0, "  1000"},            // an exact power of ten counts all its digits
        {999.9999, 6, 0, "  1000"},        // just below one counts as that power
        {-12.5, 6, 2, "-12.50"},
        {-0.5, 6, 2, " -0.50"},
        {999.96, 6, 1, " 1000.0"},         // rounding adds a digit: one character more
        {0.000351, 8, 6, "0.000351"},
        {-1, 7, 0, "     -1"},             // the absent marker as the pictures show it
        {0.125, 6, 2, "  0.13"},           // halves away from zero
        {-2.5, 4, 0, "  -3"},
        {5, 1, 0, "5"},
        {-5, 1, 0, "*"},                   // the minus sign takes a place
        {1e300, 8, 0, "********"},
        {12.5, 6, -3, "    13"},           // negative decimals mean none
        {12.5, 0, 2, ""},
        {std::numeric_limits<double>::quiet_NaN(), 5, 0, "*****"},
        {std::numeric_limits<double>::infinity(), 3, 1, "***"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(F::FormatNumber(c.value, c.width, c.decimals), QString::fromLatin1(c.text))
            << c.value << " width " << c.width << " decimals " << c.decimals;
}

TEST_F(FormatDigits, RegionalDecimalSeparator)
{
    // The default locale is shared by the whole process, so the German texts are made first and
    // the system's locale is put back before anything is compared; later tests would otherwise see
    // commas.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString comma = F::FormatNumber(12.5, 6, 2), tight = F::FormatNumber(1234.567, 6, 2);
    const QString whole = F::FormatNumber(1234567, 9, 0);
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(comma, QStringLiteral(" 12,50"));
    EXPECT_EQ(tight, QStringLiteral("1234,6"));
    EXPECT_EQ(whole, QStringLiteral("  1234567")); // no thousands separators
    // This expects the system's locale to use a decimal point.
    EXPECT_EQ(F::FormatNumber(12.5, 6, 2), QStringLiteral(" 12.50"));
}

TEST_F(FormatDigits, EachValueItsArrayWidthAndDecimals)
{
    const int t = 7;
    auto &v = live();
    // The numbers differ from array to array, so a function that reads the wrong one shows up in
    // its text.
    v.Volume[t] = 1001; v.TCVolume[t] = 1002; v.Ullage[t] = 1004; v.Height[t] = 12.34;
    v.WaterVolume[t] = 21; v.WaterHeight[t] = 2.5; v.Mass[t] = 3.25; v.Temperature[t] = -4.5;
    v.Density[t] = 0.75; v.EnteredDensity[t] = 0.7; v.TCDensity[t] = 0.8;
    auto &s = setup();
    s.TankCapacity[t] = 1003; s.TankLowProduct[t] = 1005; s.TankMaxProduct[t] = 1006;
    s.TankHighProduct[t] = 1007; s.TankOverfillLimit[t] = 1008; s.TankDeliveryLimit[t] = 1009;
    s.TankDiameter[t] = 96; s.TankThermalCoefficient[t] = 0.000351;
    // The texts are made while this table is built, so the arrays must be filled before it. The
    // widths differ: a volume takes seven places, a capacity eight and a low product limit six.
    const std::pair<QString, const char *> cases[] = {
        {F::FormatVolume(t), "   1001"},
        {F::FormatTCVolume(t), "   1002"},
        {F::FormatCapacity(t), "    1003"},
        {F::FormatUllage(t), "   1004"},
        {F::FormatLowProduct(t), "  1005"},
        {F::FormatHeight(t, 2), " 12.34"},
        {F::FormatHeight(t, 0), "    12"},
        {F::FormatWaterVolume(t), "    21"},
        {F::FormatWaterHeight(t), "  2.50"},
        {F::FormatMass(t), "  3.25"},
        {F::FormatTemperature(t), " -4.50"},
        {F::FormatMaxProduct(t), "    1006"},
        {F::FormatHighProduct(t), "   1007"},
        {F::FormatOverfillLimit(t), "   1008"},
        {F::FormatDeliveryNeeded(t), "  1009"},
        {F::FormatDiameter(t), "    96"},
        {F::FormatDensity(t), "   0.75"},
        {F::FormatEnteredDensity(t), "  0.70"},
        {F::FormatThermalCoefficient(t), "0.000351"},
        {F::FormatTCDensity(t), "   0.80"},
    };
    int row = 0;
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(text, QString::fromLatin1(expected)) << "row " << row++;
    EXPECT_EQ(F::FormatVolume(0), QStringLiteral("      0")); // tank 0 is a slot as well
    // Tank numbers are checked at both ends: 33 and -1 throw instead of reading outside the
    // arrays.
    EXPECT_THROW(F::FormatVolume(33), std::out_of_range);
    EXPECT_THROW(F::FormatHeight(-1, 2), std::out_of_range);
}

TEST_F(FormatDigits, StoredColours)
{
    const QPalette pal = QGuiApplication::palette();
    EXPECT_EQ(OleColor::toQColor(0x0000FF), QColor(255, 0, 0)); // red in the low byte
    EXPECT_EQ(OleColor::toQColor(0xFF8000), QColor(0, 128, 255));
    // A top byte of 0x80 marks a system colour, whose number is in the low byte and which is
    // looked up in the palette: 5 is Base, 0x0F Button and 0x12 ButtonText. The cast is needed
    // because these constants do not fit a signed 32-bit number.
    EXPECT_EQ(OleColor::toQColor(qint32(0x80000005u)), pal.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(OleColor::toQColor(qint32(0x8000000Fu)), pal.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(OleColor::toQColor(qint32(0x80000012u)), pal.color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(OleColor::toQColor(qint32(0x800000FFu)), QColor(Qt::black)); // no such system colour
    // The way back puts red in the low byte again: red 0, green 128 (0x80) and blue 255 (0xFF)
    // give 0xFF8000.
    EXPECT_EQ(OleColor::fromQColor(QColor(0, 128, 255)), 0xFF8000);
}
