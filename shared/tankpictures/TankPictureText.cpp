/*
 * Builds the text of a tank picture from two row tables, one per graphics style. The site's tank
 * count picks a class, the class picks a column of mode letters, and each row's letter decides
 * whether its line is written. A raw number answers whether a value is known, and a separate
 * formatter supplies the text shown. The mass rows depend on the tank or site as well, so the two
 * text builders handle them outside the common row writer. Everything is read anew on each call,
 * so a changed site or reading shows up at the next drawing.
 */
#include "TankPictureText.h"
#include "FormatDigitsValues.h"
#include "decoders/InventoryDecoders.h"
#include "StringTable.h"
#include "SiteSetupRecord.h"
#include "decoders/SystemSetupDecoders.h"
#include "decoders/TankChartDecoders.h"
#include "TankSetupArrays.h"
#include <QStringList>
#include <array>

namespace {
namespace F = FormatDigitsValues;

// What a row can show. The two heading entries carry no value of their own, and WaterHeight and
// Water share one reading under different captions.
enum class Field { Volume, Ullage, TCVolume, Height, Mass, WaterVolume, WaterHeight, Water, Temperature,
                   LimitsHeading, MaxProduct, HighProduct, Overfill, Delivery, LowProduct,
                   SetupHeading, Capacity, Diameter };

// The raw number behind a row, used to decide whether the row appears. It indexes by tank number
// without a check, so callers must have limited t to 1..32.
double valueOf(Field f, int t)
{
    const auto &v = decoders::tank::LiveTankValues();
    const TankSetupArrayTable &s = TankSetupArrays();
    switch (f) {
    case Field::Volume: return v.Volume[t];
    case Field::Ullage: return v.Ullage[t];
    case Field::TCVolume: return v.TCVolume[t];
    case Field::Height: return v.Height[t];
    case Field::Mass: return v.Mass[t];
    case Field::WaterVolume: return v.WaterVolume[t];
    case Field::WaterHeight:
    case Field::Water: return v.WaterHeight[t];
    case Field::Temperature: return v.Temperature[t];
    case Field::MaxProduct: return s.TankMaxProduct[t];
    case Field::HighProduct: return s.TankHighProduct[t];
    case Field::Overfill: return s.TankOverfillLimit[t];
    case Field::Delivery: return s.TankDeliveryLimit[t];
    case Field::LowProduct: return s.TankLowProduct[t];
    case Field::Capacity: return s.TankCapacity[t];
    case Field::Diameter: return s.TankDiameter[t];
    default: return 0;
    }
}

// The displayed form of the same fields. Its cases must stay in step with valueOf, or a row would
// be tested on one value and show another.
QString textOf(Field f, int t)
{
    switch (f) {
    case Field::Volume: return F::FormatVolume(t);
    case Field::Ullage: return F::FormatUllage(t);
    case Field::TCVolume: return F::FormatTCVolume(t);
    case Field::Height: return F::FormatHeight(t, 2);
    case Field::Mass: return F::FormatMass(t);
    case Field::WaterVolume: return F::FormatWaterVolume(t);
    case Field::WaterHeight:
    case Field::Water: return F::FormatWaterHeight(t);
    case Field::Temperature: return F::FormatTemperature(t);
    case Field::MaxProduct: return F::FormatMaxProduct(t);
    case Field::HighProduct: return F::FormatHighProduct(t);
    case Field::Overfill: return F::FormatOverfillLimit(t);
    case Field::Delivery: return F::FormatDeliveryNeeded(t);
    case Field::LowProduct: return F::FormatLowProduct(t);
    case Field::Capacity: return F::FormatCapacity(t);
    case Field::Diameter: return F::FormatDiameter(t);
    default: return QString();
    }
}

// Gives exactly width characters: a short string is padded and a long one cut, so that values line
// up in the fixed-pitch font.
QString fitted(const QString &s, int width)
{
    return s.left(width).leftJustified(width, QLatin1Char(' '));
}

// Modes per class: 'A' always, 'K' when known (0 or more), 'T' when reported (a temperature below 0
// is a value), 'M' the mass rule, 'H' a heading, '-' not in that class.
struct Row {
    Field field;
    // The caption for roomy pictures and the one for narrow pictures; both numbers are equal where
    // one caption serves both.
    int wide, compact; // string numbers
    // One letter per class column, read by position without a length check, so a string must be as
    // long as its table has columns.
    const char *modes;
};

// Graphics style 1; mode columns: 1, 2, 3-4, 5-6, 7-8, 9, 10-12, 13-32 tanks.
constexpr std::array<Row, 17> kStyle1{{
    {Field::Volume, 1049, 1049, "AAAAAAAA"},
    {Field::Ullage, 1051, 1051, "AAAAAAAA"},
    {Field::TCVolume, 1053, 3608, "AAAAA---"},
    {Field::Height, 1050, 1050, "AAAAAAAA"},
    {Field::Mass, 6178, 6178, "MMMMMMMM"},
    {Field::WaterVolume, 1054, 3609, "KKKKK---"},
    {Field::WaterHeight, 1055, 3610, "KKKKKKKK"},
    {Field::Temperature, 1056, 3611, "AAATA---"},
    {Field::LimitsHeading, 3404, 3404, "HH------"},
    {Field::MaxProduct, 1057, 3612, "KKKKKKK-"},
    {Field::HighProduct, 1058, 3613, "KKKKKKK-"},
    {Field::Overfill, 1059, 1059, "KKKKKKK-"},
    {Field::Delivery, 3401, 755, "KKKKKKK-"},
    {Field::LowProduct, 1060, 3614, "KKKKK---"},
    {Field::SetupHeading, 759, 759, "HH------"},
    {Field::Capacity, 3403, 3403, "KK------"},
    {Field::Diameter, 3402, 3402, "KK------"},
}};

// Graphics style 2; mode columns: 1, 2, 3-32 tanks. 'D' the mass and density lines.
constexpr std::array<Row, 18> kStyle2{{
    {Field::Volume, 1049, 1049, "AAA"},
    {Field::Ullage, 1051, 1051, "AAA"},
    {Field::TCVolume, 1053, 1053, "AA-"},
    {Field::Height, 1050, 1050, "AAA"},
    {Field::Mass, 6178, 6178, "DDD"},
    {Field::WaterVolume, 1054, 1054, "KK-"},
    {Field::WaterHeight, 1055, 1055, "KK-"},
    {Field::Water, 1052, 1052, "--K"},
    {Field::Temperature, 1056, 1056, "AA-"},
    {Field::LimitsHeading, 3404, 3404, "H--"},
    {Field::MaxProduct, 1057, 1057, "K--"},
    {Field::HighProduct, 1058, 1058, "K--"},
    {Field::Overfill, 1059, 1059, "K--"},
    {Field::Delivery, 3401, 3401, "K--"},
    {Field::LowProduct, 1060, 1060, "K--"},
    {Field::SetupHeading, 759, 759, "H--"},
    {Field::Capacity, 3403, 3403, "K--"},
    {Field::Diameter, 3402, 3402, "K--"},
}};

// Zero counts as known; a block whose values are all negative has nothing to show.
bool anyKnown(int t, std::initializer_list<Field> fields)
{
    for (Field f : fields)
        if (valueOf(f, t) >= 0) return true;
    return false;
}

// Writes a single density line; the site's MassDensity setting chooses both its caption and its
// formatter, so the two must change together.
void appendDensityLine(QStringList &lines, int t, int column)
{
    if (CurrentSite().MassDensity == 2)
        lines << TankPictureText::ValueLine(LoadResString(6176), column, F::FormatTCDensity(t));
    else
        lines << TankPictureText::ValueLine(LoadResString(6185), column, F::FormatDensity(t));
}

// Writes one row by its mode; heading rows test their block's values.
void appendRow(QStringList &lines, const Row &row, char mode, int t, bool wide, int column, int headingWidth)
{
    using TankPictureText::ValueLine;
    const QString caption = LoadResString(wide ? row.wide : row.compact);
    switch (mode) {
    case 'A': lines << ValueLine(caption, column, textOf(row.field, t)); break;
    case 'K':
        if (valueOf(row.field, t) >= 0) lines << ValueLine(caption, column, textOf(row.field, t));
        break;
    case 'T':
        // Testing against the marker instead of the sign keeps frost readings: -5 is written, -1
        // is left out.
        if (valueOf(row.field, t) != TankPictureText::kNotReported)
            lines << ValueLine(caption, column, textOf(row.field, t));
        break;
    case 'H':
        // A heading appears only if its block will have at least one line, and brings a blank line
        // before it. The set-up heading is padded or cut to headingWidth; the limits heading keeps
        // its full length.
        if (row.field == Field::LimitsHeading
                ? anyKnown(t, {Field::MaxProduct, Field::HighProduct, Field::Overfill, Field::Delivery, Field::LowProduct})
                : anyKnown(t, {Field::Capacity, Field::Diameter}))
            lines << QString() << (row.field == Field::LimitsHeading ? caption : fitted(caption, headingWidth));
        break;
    // '-' ends here and writes nothing. 'M' and 'D' are taken out by the callers and never arrive.
    default: break;
    }
}

// The mass rule for sites with more than one tank: it asks the site's setting and software
// version, not the single tank.
bool massLineByVersion()
{
    const SiteSetupRecord &s = CurrentSite();
    return s.MassDensity != 0 && decoders::system::CompareVersionString(s.SoftwareVersion, QStringLiteral("25B"), 3);
}
}

namespace TankPictureText {

// The class limits match the steps of GridFor, so each amount of text belongs to one picture size.
// Moving a limit in one place calls for the same move in the other.
CountClass ClassOf(int n)
{
    if (n < 1 || n > 32) return CountClass::None;
    if (n == 1) return CountClass::One;
    if (n == 2) return CountClass::Two;
    if (n <= 4) return CountClass::ThreeFour;
    if (n <= 6) return CountClass::FiveSix;
    if (n <= 8) return CountClass::SevenEight;
    if (n == 9) return CountClass::Nine;
    if (n <= 12) return CountClass::TenTwelve;
    return CountClass::ThirteenUp;
}

QString LabelLine(const QString &label, int maxChars)
{
    // Trims blanks only, so tabs stay, and trims before cutting: "  Diesel " with maxChars 4 gives
    // "Dies". A label of blanks alone becomes empty.
    qsizetype b = 0, e = label.size();
    while (b < e && label.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && label.at(e - 1) == QLatin1Char(' ')) --e;
    const QString trimmed = label.mid(b, e - b);
    return maxChars < 0 ? trimmed : trimmed.left(maxChars);
}

QString ValueLine(const QString &caption, int column, const QString &value)
{
    return fitted(caption, column) + value;
}

QString Style1Text(int t, int labelChars)
{
    const CountClass cls = ClassOf(CurrentSite().TankCount);
    if (t < 1 || t > 32 || cls == CountClass::None) return QString();
    // None is 0, so One becomes column 0 and ThirteenUp column 7. The enumerators must keep the
    // order of the mode strings.
    const int c = int(cls) - 1; // mode column
    // These classes have at most three pictures side by side and get the long captions; grids of
    // four columns get the short ones and a value column of 9.
    const bool wide = cls <= CountClass::FiveSix || cls == CountClass::Nine;
    const int column = wide ? 15 : 9;
    const QString label = LabelLine(TankSetupArrays().TankLabel[t], labelChars);
    QStringList lines;
    // One or two tanks have height to spare, so the label stands between blank lines. Grids of
    // three rows from nine to twelve tanks drop even the blank line after it.
    if (cls <= CountClass::Two)
        lines << QString() << QString() << QString() << label << QString() << QString();
    else if (cls == CountClass::Nine || cls == CountClass::TenTwelve)
        lines << label;
    else
        lines << label << QString();
    for (const Row &row : kStyle1) {
        const char mode = row.modes[c];
        if (mode != 'M') {
            appendRow(lines, row, mode, t, wide, column, 10);
            continue;
        }
        // With seven or eight tanks the mass value starts at 15 while the other values start at 9.
        const int massColumn = cls == CountClass::SevenEight ? 15 : column;
        // A single tank is asked for its own mass and density and gets both lines; with more tanks
        // the site decides and the density line is omitted.
        if (cls == CountClass::One) {
            if (decoders::tank::TankHasMassDensity(t)) {
                lines << ValueLine(LoadResString(6178), massColumn, F::FormatMass(t));
                appendDensityLine(lines, t, massColumn);
            }
        } else if (massLineByVersion()) {
            lines << ValueLine(LoadResString(6178), massColumn, F::FormatMass(t));
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString Style2Values(int t)
{
    const CountClass cls = ClassOf(CurrentSite().TankCount);
    if (t < 1 || t > 32 || cls == CountClass::None) return QString();
    // This table has three mode columns, so 3 to 32 tanks share the last one.
    const int c = cls == CountClass::One ? 0 : cls == CountClass::Two ? 1 : 2;
    const int column = c < 2 ? 15 : 9;
    QStringList lines;
    // One tank has its values beside the disc, and three blank lines move them down from its top.
    if (c == 0) lines << QString() << QString() << QString();
    for (const Row &r : kStyle2) {
        const char mode = r.modes[c];
        if (mode != 'D') {
            appendRow(lines, r, mode, t, true, column, 13);
        } else if (decoders::tank::TankHasMassDensity(t)) {
            // Unlike style 1, the tank's own mass and density decide here for every count, and
            // both lines are written together.
            lines << ValueLine(LoadResString(6178), column, F::FormatMass(t));
            appendDensityLine(lines, t, column);
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}
}
