#include "TankConfigDecoders.h"

namespace decoders {
namespace tank {

void ParseTankConfiguration(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseTankProductLabels(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseTankProductCodes(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseTankLimits(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)displayFlag; (void)reply; (void)endPosition; (void)functionCode;
}

void ParseThermalCoefficients(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseEnteredDensities(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseTankProfiles(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}
}
}
