#pragma once
#include "utilities.h"
#include "DecodeLog.h"
#include <QByteArray>

// The per-tank record loop of the tank replies: records from position 18 up to "&&" or the end,
// each starting with the tank number (2 digits).
namespace decoders {
namespace tank {

// The tank number of a record, checked (0..32); FieldError when out of range.
int recordSlot(int tank);
// True at the "&&" after the last record or at the end of the data.
bool atRecordEnd(const QByteArray &reply, qint32 pos, qint32 end);

// `read(slot, pos)` takes the record's fields after the tank number from `pos` and returns the
// position after them. A bad field ends the loop; the records before it are kept.
template <class F>
void eachTankRecord(const QByteArray &reply, qint32 endPosition, F read)
{
    try {
        for (qint32 pos = 18; !atRecordEnd(reply, pos, endPosition);) {
            qint16 tank = 0;
            pos += utilities::ReadIntField(reply, pos, 2, tank);
            pos = read(recordSlot(tank), pos);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

} // namespace tank
} // namespace decoders
