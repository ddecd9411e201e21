#include "TankerLoadDecoders.h"

namespace decoders {
namespace tank {

void ParseTankerLoadReport(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseTankerLoadReport392(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}
}
}
