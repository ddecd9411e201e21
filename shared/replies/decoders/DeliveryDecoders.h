#pragma once
#include <QByteArray>
#include <QtGlobal>

// Deliveries, adjusted deliveries and reconciliation reports (i202, i20B, i215, i235, iC01 to iC07; model M2 150).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace delivery {
void ParseDeliveryReport(const QByteArray &reply, qint32 endPosition);
void ParseAdjustedDeliveryReport(const QByteArray &reply, qint32 endPosition);
void ParseMassDensityDeliveryReport(const QByteArray &reply, qint32 endPosition);
void ParseMassDensityDeliveryReport235(const QByteArray &reply, qint32 endPosition);
void ParseM2DeliveryReport(const QByteArray &reply, qint32 endPosition, qint16 unitsCode);
}
namespace dpx {
void ParseDPXReportByCode(const QByteArray &reply, qint32 endPosition, qint16 functionCode);
void ParseDPXReport(const QByteArray &reply, qint32 endPosition, qint16 periodKind);
}
}
