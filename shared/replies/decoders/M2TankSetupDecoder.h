#pragma once
#include <QByteArray>
#include <QtGlobal>

// Model-M2 tank set-up (A31 to A38).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace tank {
void ParseM2TankSetup(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 item, qint16 unitsCode);
}
}
