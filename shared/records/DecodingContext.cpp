/*
 * Hands out one function-local static decoding state and resets it in place.
 */
#include "DecodingContext.h"

namespace parser {

DecodingContext &context()
{
    static DecodingContext ctx;
    return ctx;
}

QDateTime zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

void resetContext()
{
    context() = DecodingContext{};
}

}
