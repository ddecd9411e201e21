/*
 * Appends the alarm limits and then the set-up values of one tank to a list the caller has begun,
 * so both tank windows show them alike. A negative array value counts as not set and gives no
 * line.
 */
#include "TankWindowText.h"
#include "FormatDigitsValues.h"
#include "StringTable.h"
#include "TankPictureText.h"
#include "TankSetupArrays.h"

namespace TankWindowText {

// The tank number is not checked here: the caller must pass 1 to 32. The column is the caller's
// own, 27 or 15.
void AppendLimitsAndSetup(QStringList &lines, int t, int column)
{
    namespace F = FormatDigitsValues;
    const TankSetupArrayTable &s = TankSetupArrays();
    const std::size_t i = std::size_t(t);
    auto line = [&](int caption, const QString &value) {
        lines << TankPictureText::ValueLine(LoadResString(caption), column, value);
    };
    // One set limit is enough for the empty line and heading; zero counts as set.
    if (s.TankMaxProduct[i] >= 0 || s.TankHighProduct[i] >= 0 || s.TankOverfillLimit[i] >= 0
        || s.TankDeliveryLimit[i] >= 0 || s.TankLowProduct[i] >= 0)
        lines << QString() << LoadResString(3404);
    if (s.TankMaxProduct[i] >= 0) line(1057, F::FormatMaxProduct(t));
    if (s.TankHighProduct[i] >= 0) line(1058, F::FormatHighProduct(t));
    if (s.TankOverfillLimit[i] >= 0) line(1059, F::FormatOverfillLimit(t));
    if (s.TankDeliveryLimit[i] >= 0) line(3401, F::FormatDeliveryNeeded(t));
    if (s.TankLowProduct[i] >= 0) line(1060, F::FormatLowProduct(t));
    if (s.TankCapacity[i] >= 0 || s.TankDiameter[i] >= 0) lines << QString() << LoadResString(759);
    if (s.TankCapacity[i] >= 0) line(3403, F::FormatCapacity(t));
    if (s.TankDiameter[i] >= 0) line(3402, F::FormatDiameter(t));
}
}
