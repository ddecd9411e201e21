#include "LineLeakDecoders.h"

namespace decoders {
namespace lineleak {

void ParseGEXDTestResults(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseLineTestResults373(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseLineTestResults374(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseQEXDTestResults(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseWQEXDTestResults(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseLineShutdownCodes(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)reply; (void)endPosition; (void)functionCode;
}

void ParseLineShutdownRates(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)reply; (void)endPosition; (void)functionCode;
}
}
}
