#pragma once
#include <QByteArray>
#include <QtGlobal>

// Tank set-up values, test schedules and manifolds (i608 to i638, i611, i612, i61D, iL05).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace tank {
void ParseTankSetup608(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup60C(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup60D(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup610(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup615(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup61A(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup624(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup62A(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup62D(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup62F(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup636(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup638(const QByteArray &reply, qint32 endPosition);
void ParseTankTestSchedule(const QByteArray &reply, qint32 endPosition);
void ParseManifoldedTanks(const QByteArray &reply, qint32 endPosition);
void ParseLineManifolds(const QByteArray &reply, qint32 endPosition);
}
}
