/*
 * Holds one process-wide string that callers read and replace through a reference.
 */
#include "LastCommandSent.h"

QString &LastCommandSent()
{
    static QString text;
    return text;
}
