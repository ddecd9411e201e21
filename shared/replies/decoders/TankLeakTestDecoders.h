#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <array>

// Tank leak tests and shift inventories (i203, i207, i208, i204).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace tank {
void ParseTankLeakTest203(const QByteArray &reply, qint32 endPosition);
void ParseTankLeakTest207(const QByteArray &reply, qint32 endPosition);
void ParseTankLeakTest208(const QByteArray &reply, qint32 endPosition);
void ParseShiftInventoryReport(const QByteArray &reply);

// The report type of a test from its first and third codes.
int ReportTypeOf(int firstCode, int thirdCode);

// When shift `shift` (1..8) opened and closed, for a report dated `replyDate` (YYMMDDhhmm), from
// the site's shift start times ("06:00", "D" off, empty not in use; entries 1..8). Both are the
// date 0 when the shift is off or the date is empty. Raises utilities::FieldError for a shift
// outside 1..8 or a start time or date that cannot be read.
void ShiftDateTime(int shift, const QString &replyDate, const std::array<QString, 9> &startTimes,
                   QDateTime &opening, QDateTime &closing);
}
}
