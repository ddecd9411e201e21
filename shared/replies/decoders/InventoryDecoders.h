#pragma once
#include <QByteArray>
#include <QtGlobal>

// Inventory and tank status replies and the live tank values (i201, i205, i214, i234; model M2 100).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace tank {
void ParseInventoryReport(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition);
void ParseMassDensityInventoryReport(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition);
void ParseMassDensityInventoryReport234(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition);
void ParseTankStatusReport(const QByteArray &reply, qint32 endPosition);
void ParseM2InventoryReport(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition, qint16 unitsCode);
}
}
