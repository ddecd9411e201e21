/*
 * Checks tank numbers against 0 to 32 and recognises the end of the records for tank reply loops.
 */
#include "TankRecords.h"

namespace decoders {
namespace tank {

int recordSlot(int tank)
{
    if (tank < 0 || tank > 32) throw utilities::FieldError("tank number out of range");
    return tank;
}

bool atRecordEnd(const QByteArray &reply, qint32 pos, qint32 end)
{
    return utilities::CharCodeAt(reply, pos) == '&' || pos >= end;
}

} // namespace tank
} // namespace decoders
