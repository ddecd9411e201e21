#pragma once
#include <QString>

// The product version and language from the product table [Ombrix].
namespace SoftVer {
extern QString ProductVersion;
extern QString ProductLanguage;
// Each reads its column of the first row into its global; a failed query or no row leaves it as it is.
void GetSoftwareVersion();
void GetLanguage();
}

// The unit labels of a units system from [UnitsOfMeasurement]; empty when nothing is found.
namespace UnitsOfMeasure {
QString GetTemperatureUnit(qint32 unitsSystem);
QString GetLinearUnit(qint32 unitsSystem);
QString GetVolumeUnit(qint32 unitsSystem);
QString GetTankTestUnit(qint32 unitsSystem);
}
