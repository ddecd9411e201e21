#include "TankPopupText.h"
#include "FormatDigitsValues.h"
#include "StringTable.h"
#include "TankPictureText.h"
#include "TankSetupArrays.h"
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
    if (t < 1 || t > 32) return QString();
    const auto &v = decoders::tank::LiveTankValues();
    const TankSetupArrayTable &s = TankSetupArrays();
    const std::size_t i = std::size_t(t);
    QStringList lines;
    lines << TankPictureText::LabelLine(s.TankLabel[i], -1);
    lines << line(1049, F::FormatVolume(t)) << line(1051, F::FormatUllage(t)) << line(1053, F::FormatTCVolume(t))
          << line(1050, F::FormatHeight(t, 0));
    if (v.WaterVolume[i] >= 0) lines << line(1054, F::FormatWaterVolume(t));
    if (v.WaterHeight[i] >= 0) lines << line(1055, F::FormatWaterHeight(t));
    lines << line(1056, F::FormatTemperature(t));
    const bool limits = s.TankMaxProduct[i] >= 0 || s.TankHighProduct[i] >= 0 || s.TankOverfillLimit[i] >= 0
                        || s.TankDeliveryLimit[i] >= 0 || s.TankLowProduct[i] >= 0;
    if (limits) lines << QString() << LoadResString(3404);
    if (s.TankMaxProduct[i] >= 0) lines << line(1057, F::FormatMaxProduct(t));
    if (s.TankHighProduct[i] >= 0) lines << line(1058, F::FormatHighProduct(t));
    if (s.TankOverfillLimit[i] >= 0) lines << line(1059, F::FormatOverfillLimit(t));
    if (s.TankDeliveryLimit[i] >= 0) lines << line(3401, F::FormatDeliveryNeeded(t));
    if (s.TankLowProduct[i] >= 0) lines << line(1060, F::FormatLowProduct(t));
    if (s.TankCapacity[i] >= 0 || s.TankDiameter[i] >= 0) lines << QString() << LoadResString(759);
    if (s.TankCapacity[i] >= 0) lines << line(3403, F::FormatCapacity(t));
    if (s.TankDiameter[i] >= 0) lines << line(3402, F::FormatDiameter(t));
    return lines.join(QStringLiteral("\r\n"));
}
}
