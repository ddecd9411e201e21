#include "TankLeakTestDecoders.h"

namespace decoders {
namespace tank {

void ParseTankLeakTest203(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseTankLeakTest207(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseTankLeakTest208(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseShiftInventoryReport(const QByteArray &reply)
{
    (void)reply;
}
}
}
