/*
 * Builds the text beside the tank picture in the detail window, one caption and value per line.
 * Both styles go through build, which reads the live values, the set-up arrays and the site
 * record, adds the shared limit lines and joins everything with CR LF. The styles differ in the
 * label block and in how the mass and density lines are chosen.
 */
#include "TankDetailText.h"
#include "FormatDigitsValues.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TankPictureText.h"
#include "TankSetupArrays.h"
#include "TankWindowText.h"
#include "decoders/InventoryDecoders.h"
#include "decoders/SystemSetupDecoders.h"
#include "decoders/TankChartDecoders.h"
#include <QStringList>

namespace {
namespace F = FormatDigitsValues;
constexpr int kColumn = 27;

QString line(int caption, const QString &value)
{
    return TankPictureText::ValueLine(LoadResString(caption), kColumn, value);
}

QString build(int t, bool style2, int labelChars)
{
    // Checked before the conversion to an unsigned index, where a negative number would become
    // huge.
    if (t < 1 || t > 32) return QString();
    const auto &v = decoders::tank::LiveTankValues();
    const TankSetupArrayTable &s = TankSetupArrays();
    const SiteSetupRecord &site = CurrentSite();
    const std::size_t i = std::size_t(t);
    QStringList lines;
    if (!style2)
        lines << QString() << QString() << QString() << TankPictureText::LabelLine(s.TankLabel[i], labelChars)
              << QString() << QString();
    lines << line(1049, F::FormatVolume(t)) << line(1051, F::FormatUllage(t)) << line(1053, F::FormatTCVolume(t))
          << line(1050, F::FormatHeight(t, 2));
    // Style 2 asks about the tank itself; style 1 goes by the site setting and the console
    // version.
    const bool mass = style2 ? decoders::tank::TankHasMassDensity(t)
                             : site.MassDensity != 0 && TankDetailText::VersionAtLeast25B();
    if (mass) {
        lines << line(6178, F::FormatMass(t));
        // Only style 2 with MassDensity 2 shows the TC density; style 1 shows the plain density
        // even then.
        if (style2 && site.MassDensity == 2) lines << line(6176, F::FormatTCDensity(t));
        else lines << line(6179, F::FormatDensity(t));
    }
    // Zero water is a reading and is shown; a negative value leaves the line out.
    if (v.WaterVolume[i] >= 0) lines << line(1054, F::FormatWaterVolume(t));
    if (v.WaterHeight[i] >= 0) lines << line(1055, F::FormatWaterHeight(t));
    // A temperature below 0 is a reported value; only the not-reported marker is left out.
    if (v.Temperature[i] != TankPictureText::kNotReported) lines << line(1056, F::FormatTemperature(t));
    TankWindowText::AppendLimitsAndSetup(lines, t, kColumn);
    // Depends on the site alone, so these lines can appear even when the mass block above was left
    // out.
    if (site.MassDensity != 0 && (site.EquipmentType == QLatin1String("0") || site.EquipmentType == QLatin1String("1")))
        lines << line(6180, F::FormatEnteredDensity(t)) << line(6181, F::FormatThermalCoefficient(t));
    return lines.join(QStringLiteral("\r\n"));
}
}

namespace TankDetailText {
QString Style1Detail(int tank, int labelChars) { return build(tank, false, labelChars); }
// The -1 is not used, because build skips the label line for style 2.
QString Style2Detail(int tank) { return build(tank, true, -1); }

bool VersionAtLeast25B()
{
    const QString version = CurrentSite().SoftwareVersion;
    return decoders::system::CompareVersionString(version, QStringLiteral("25B"), 3);
}
}
