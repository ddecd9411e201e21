#include "TankChartDecoders.h"

namespace decoders {
namespace tank {

void ParseTankCharts(const QByteArray &reply)
{
    (void)reply;
}

void ParseTankDiagnosticsA30(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseTankChartXFF(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseChartFormatFlag(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseFiftyPointCharts(const QByteArray &reply, qint32 endPosition, const bool &fiftyPointChartFormat)
{
    (void)reply; (void)endPosition; (void)fiftyPointChartFormat;
}

void ParseMassDensitySetup(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseTankDiagnosticsA02(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseTankDiagnosticsA12(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}
}
}
