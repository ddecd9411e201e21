#include "DeliveryDecoders.h"

namespace decoders {
namespace delivery {

void ParseDeliveryReport(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseAdjustedDeliveryReport(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseMassDensityDeliveryReport(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseMassDensityDeliveryReport235(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseM2DeliveryReport(const QByteArray &reply, qint32 endPosition, qint16 unitsCode)
{
    (void)reply; (void)endPosition; (void)unitsCode;
}
}
namespace dpx {

void ParseDPXReportByCode(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)reply; (void)endPosition; (void)functionCode;
}

void ParseDPXReport(const QByteArray &reply, qint32 endPosition, qint16 periodKind)
{
    (void)reply; (void)endPosition; (void)periodKind;
}
}
}
