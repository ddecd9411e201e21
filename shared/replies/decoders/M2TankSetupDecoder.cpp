#include "M2TankSetupDecoder.h"

namespace decoders {
namespace tank {

void ParseM2TankSetup(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 item, qint16 unitsCode)
{
    (void)displayFlag; (void)reply; (void)endPosition; (void)item; (void)unitsCode;
}
}
}
