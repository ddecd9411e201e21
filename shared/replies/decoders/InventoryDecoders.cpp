#include "InventoryDecoders.h"

namespace decoders {
namespace tank {

void ParseInventoryReport(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)item; (void)reply; (void)endPosition;
}

void ParseMassDensityInventoryReport(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)item; (void)reply; (void)endPosition;
}

void ParseMassDensityInventoryReport234(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)item; (void)reply; (void)endPosition;
}

void ParseTankStatusReport(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseM2InventoryReport(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition, qint16 unitsCode)
{
    (void)displayFlag; (void)item; (void)reply; (void)endPosition; (void)unitsCode;
}
}
}
