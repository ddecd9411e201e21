#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Tank charts, chart format, probe set-up and diagnostics (i606, i219, i63B, iA01, iA02, iA12, iA30, iXFF).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace tank {
void ParseTankCharts(const QByteArray &reply);
void ParseTankDiagnosticsA30(const QByteArray &reply, qint32 endPosition);
void ParseTankChartXFF(const QByteArray &reply, qint32 endPosition);
void ParseChartFormatFlag(const QByteArray &reply, qint32 endPosition);
void ParseFiftyPointCharts(const QByteArray &reply, qint32 endPosition, const bool &fiftyPointChartFormat);
void ParseMassDensitySetup(const QByteArray &reply, qint32 endPosition);
void ParseTankDiagnosticsA02(const QByteArray &reply, qint32 endPosition);
void ParseTankDiagnosticsA12(const QByteArray &reply, qint32 endPosition);

// Does the console's software support the feature introduced with that version?
bool ConsoleVersionAtLeast(const QString &version);
// A density probe's table code ("D041" to "D043") on a console that supports density.
bool IsDensityTableCode(const QString &tableCode);
// The site has mass and density on and the tank's probe measures density.
bool TankHasMassDensity(int tankNumber);
}
}
