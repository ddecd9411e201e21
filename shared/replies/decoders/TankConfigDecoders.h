#pragma once
#include <QByteArray>
#include <QtGlobal>

// Tank configuration, labels, product codes, limits and coefficients (i601 to i629, i217, i61E).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace tank {
void ParseTankConfiguration(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseTankProductLabels(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseTankProductCodes(const QByteArray &reply, qint32 endPosition);
void ParseTankLimits(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 functionCode);
void ParseThermalCoefficients(const QByteArray &reply, qint32 endPosition);
void ParseEnteredDensities(const QByteArray &reply, qint32 endPosition);
void ParseTankProfiles(const QByteArray &reply, qint32 endPosition);
}
}
