#pragma once
#include "RecordCursor.h"
#include "TestRecords.h"
#include <QByteArray>
#include <QtGlobal>

// Line leak test results and line shutdown settings (i351, i373, i374, i383, i388, i752, i757, i784, i785, i7A4, i7A5).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace lineleak {
void ParseGEXDTestResults(const QByteArray &reply, qint32 endPosition);
void ParseLineTestResults373(const QByteArray &reply, qint32 endPosition);
void ParseLineTestResults374(const QByteArray &reply, qint32 endPosition);
void ParseQEXDTestResults(const QByteArray &reply, qint32 endPosition);
void ParseWQEXDTestResults(const QByteArray &reply, qint32 endPosition);
void ParseLineShutdownCodes(const QByteArray &reply, qint32 endPosition, qint16 functionCode);
void ParseLineShutdownRates(const QByteArray &reply, qint32 endPosition, qint16 functionCode);

// One test result at the cursor (date, status, a field not used) into the record with the line,
// type and test type given; the cursor stays, the result is the characters read (14).
qint32 ReadTestDate(RecordCursor &c, int lineNumber, int lineType, int testType, LineLeakTestRecord &r);
}
}
