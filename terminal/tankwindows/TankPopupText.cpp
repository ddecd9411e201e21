/*
 * Builds the pop-up's text for one tank from the live values and the set-up arrays: label,
 * readings, then the limit and set-up lines shared with the detail window.
 */
#include "TankPopupText.h"
#include "FormatDigitsValues.h"
#include "StringTable.h"
#include "TankPictureText.h"
#include "TankSetupArrays.h"
#include "TankWindowText.h"
#include "decoders/InventoryDecoders.h"
#include <QStringList>

namespace {
namespace F = FormatDigitsValues;
constexpr int kColumn = 15;

QString line(int caption, const QString &value)
{
    return TankPictureText::ValueLine(LoadResString(caption), kColumn, value);
}
}

namespace TankPopupText {

QString FillTankDetails(int t)
{
    // Keeps the array indexes below, and those in AppendLimitsAndSetup, within 1 to 32.
    if (t < 1 || t > 32) return QString();
    const auto &v = decoders::tank::LiveTankValues();
    const TankSetupArrayTable &s = TankSetupArrays();
    const std::size_t i = std::size_t(t);
    QStringList lines;
    lines << TankPictureText::LabelLine(s.TankLabel[i], -1);
    lines << line(1049, F::FormatVolume(t)) << line(1051, F::FormatUllage(t)) << line(1053, F::FormatTCVolume(t))
          << line(1050, F::FormatHeight(t, 0));
    // Water lines appear from zero upwards; a negative value drops the line.
    if (v.WaterVolume[i] >= 0) lines << line(1054, F::FormatWaterVolume(t));
    if (v.WaterHeight[i] >= 0) lines << line(1055, F::FormatWaterHeight(t));
    // Added without a test, unlike in the detail text, so this line is present for every valid
    // tank.
    lines << line(1056, F::FormatTemperature(t));
    TankWindowText::AppendLimitsAndSetup(lines, t, kColumn);
    return lines.join(QStringLiteral("\r\n"));
}
}
