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

// Empties the tank set-up capture of entries 0..31 (entered density and thermal coefficient kept),
// at the start of a tank set-up item stored to a capture file.
void ClearTankSetupArray();
// Writes the tank set-up capture file of the reply's site anew, after the last reply of such an
// item; false when the file cannot be created.
bool WriteTankSetupFile();

// A value rounded to the nearest whole number, halves to the even neighbour; out of range raises.
qint32 WholeNumber(double value);
// A part of a whole as a rounded percentage (16-bit); 0 when the whole is not above 0.
qint16 PercentOf(double part, qint32 whole);
}
}
