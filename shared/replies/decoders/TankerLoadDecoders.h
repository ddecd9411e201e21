#pragma once
#include <QByteArray>
#include <QtGlobal>

// Tanker load reports (i391, i392).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace tank {
void ParseTankerLoadReport(const QByteArray &reply, qint32 endPosition);
void ParseTankerLoadReport392(const QByteArray &reply, qint32 endPosition);
}
}
