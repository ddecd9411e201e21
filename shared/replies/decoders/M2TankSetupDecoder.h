#pragma once
#include "InventoryRecord.h"
#include <QByteArray>
#include <QtGlobal>

// Model-M2 tank set-up (A31 to A38).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace tank {
void ParseM2TankSetup(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 item, qint16 unitsCode);
// The tank's manifold digits (one partner per character; a blank or a non-digit reads 0) into the
// database, the capture and the manifold matrix. `record` has TankNumber set.
void ParseM2ManifoldDigits(const QByteArray &manifolds, qint32 length, InventoryRecord &record);
}
}
