#pragma once
#include <QByteArray>
#include <QtGlobal>

// Tank leak tests and shift inventories (i203, i207, i208, i204).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace tank {
void ParseTankLeakTest203(const QByteArray &reply, qint32 endPosition);
void ParseTankLeakTest207(const QByteArray &reply, qint32 endPosition);
void ParseTankLeakTest208(const QByteArray &reply, qint32 endPosition);
void ParseShiftInventoryReport(const QByteArray &reply);
}
}
