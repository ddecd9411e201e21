#pragma once
#include <QString>

// Fixed-width, right-aligned texts of tank values, so that the values of the tank pictures, the tank
// windows and the site properties' tank table line up in columns. The wrappers read the live values
// (decoders::tank::LiveTankValues) and the tank set-up arrays (TankSetupArrays) by tank number 0..32;
// another number throws std::out_of_range. Nothing here writes either table.
namespace FormatDigitsValues {

// The value in exactly `width` characters (see the .cpp for the rules): right-aligned with `decimals`
// digits after the regional decimal separator, fewer when the width leaves less room, all "*" when
// the whole part does not fit. The one longer text: rounding that adds a digit (999.96, 6, 1 gives
// " 1000.0"). A value that is not a number, or infinite, gives "*" as well.
QString FormatNumber(double value, int width, int decimals);

QString FormatVolume(int tank);            // 7, 0
QString FormatTCVolume(int tank);          // 7, 0
QString FormatCapacity(int tank);          // 8, 0
QString FormatUllage(int tank);            // 7, 0
QString FormatLowProduct(int tank);        // 6, 0
QString FormatHeight(int tank, int decimals); // 6, the caller's
QString FormatWaterVolume(int tank);       // 6, 0
QString FormatWaterHeight(int tank);       // 6, 2
QString FormatMass(int tank);              // 6, 2
QString FormatTemperature(int tank);       // 6, 2
QString FormatMaxProduct(int tank);        // 8, 0
QString FormatHighProduct(int tank);       // 7, 0
QString FormatOverfillLimit(int tank);     // 7, 0
QString FormatDeliveryNeeded(int tank);    // 6, 0 (the delivery limit)
QString FormatDiameter(int tank);          // 6, 0
QString FormatDensity(int tank);           // 7, 2
QString FormatEnteredDensity(int tank);    // 6, 2
QString FormatThermalCoefficient(int tank); // 8, 6
QString FormatTCDensity(int tank);         // 7, 2
}
