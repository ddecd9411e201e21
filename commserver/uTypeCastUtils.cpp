/*
 * Tests a value against the range of the narrower type before casting, so a misfit throws instead
 * of wrapping.
 */
#include "uTypeCastUtils.h"
#include "uExceptions.h"

namespace uTypeCastUtils {
qint32 CardinalToInteger(quint32 value)
{
    // 2147483647 still passes; 2147483648 would come out of the cast negative.
    if (value > 2147483647u)
        throw uExceptions::wrapRoutine(QStringLiteral("function"), QStringLiteral("CardinalToInteger"),
                                       QStringLiteral("Input value out of integer range."));
    return qint32(value);
}

quint16 IntegerToWord(qint64 value)
{
    // The wide parameter lets a misfit arrive unchanged: 65536 is refused here, where a plain cast
    // would make it 0.
    if (value < 0 || value > 65535)
        throw uExceptions::wrapRoutine(QStringLiteral("function"), QStringLiteral("IntegerToWord"),
                                       QStringLiteral("Input value out of word range."));
    return quint16(value);
}

quint8 IntegerToByte(qint64 value)
{
    // The text is that of IntegerToWord; callers and logs know it so.
    if (value < 0 || value > 255)
        throw uExceptions::wrapRoutine(QStringLiteral("function"), QStringLiteral("IntegerToByte"),
                                       QStringLiteral("Input value out of word range."));
    return quint8(value);
}
}
