#pragma once
#include <QtGlobal>

// Range-tested conversions of values that cross the client interface; each throws an Exception
// wrapped as "An error occurred in function <routine>" when the value does not fit.
namespace uTypeCastUtils {
qint32 CardinalToInteger(quint32 value);
quint16 IntegerToWord(qint64 value);
quint8 IntegerToByte(qint64 value);
}
