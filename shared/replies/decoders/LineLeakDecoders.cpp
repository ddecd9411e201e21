#include "LineLeakDecoders.h"
#include "DecodeLog.h"
#include "CaptureScope.h"
#include "ComplianceWriters.h"
#include "DeviceSetupWriters.h"
#include "RecordCursor.h"
#include "SiteSetupRecord.h"
#include "TestRecords.h"

namespace decoders {
namespace lineleak {
namespace {

// The capture-file markers of the test-result decoders.
enum Marker { kGEXD = 6, k373 = 211, k374 = 212, kQEXD = 213, kWQEXD = 26 };

bool versionIs12() { return utilities::DecimalValue(CurrentSite().SoftwareVersion.toLatin1()) == 12; }

void store(const LineLeakTestRecord &r)
{
    if (r.TestStatus == 1) dbutil::SaveLineLeakTestResult(r);
}

// `count` results of the test result reader, each with the caller's test type.
void readResults(RecordCursor &c, int count, int lineNumber, int lineType, int testType, LineLeakTestRecord &r)
{
    for (int i = 0; i < count; ++i) {
        c.pos += ReadTestDate(c, lineNumber, lineType, testType, r);
        r.TestType = testType;
        store(r);
    }
}

// i373, i383 and i388 per line: "01" then the leading result "0512310200" "01" "00", two fields
// "0000" "0000", the count "01" and its results, the count "01" and its results.
void parseLineGroups(const QByteArray &reply, qint32 endPosition, Marker marker, int lineType, int firstListType,
                     int secondListType, bool secondList)
{
    try {
        CaptureScope capture(CaptureScope::LineTest, marker);
        RecordCursor c(reply, 18, endPosition);
        LineLeakTestRecord r;
        while (!c.atEnd()) {
            const int line = c.dec(2);
            c.pos += ReadTestDate(c, line, lineType, 2, r);
            r.TestType = 2;
            store(r);
            c.hex(4);
            c.hex(4);
            readResults(c, c.hex(2), line, lineType, firstListType, r);
            if (secondList) readResults(c, c.hex(2), line, lineType, secondListType, r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// The shutdown rate of a code (0..3) by line type; -1 where the table has no entry.
int shutdownRateOf(int lineType, int code)
{
    static const int gexd[4] = {0, 1, 2, 3};
    static const int qexd12[4] = {0, 2, 1, 3};
    static const int qexd[4] = {0, 3, 1, 2};
    static const int wqexd[4] = {0, 2, 1, 3};
    if (code < 0 || code > 3) return -1;
    switch (lineType) {
    case 6: return gexd[code];
    case 21: return versionIs12() ? qexd12[code] : qexd[code];
    case 26: return wqexd[code];
    default: return -1;
    }
}

int lineTypeOf(qint16 functionCode)
{
    switch (functionCode) {
    case 0x57: case 0x52: return 6;
    case 0x84: case 0x85: return 21;
    case 0xA4: case 0xA5: return 26;
    default: return 0;
    }
}

enum class Shutdown { Codes, Rates };

// Records "01" "02" (line, shutdown code or rate).
void parseShutdown(Shutdown kind, const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    try {
        const int lineType = lineTypeOf(functionCode);
        if (lineType == 0) return;
        RecordCursor c(reply, 18, endPosition);
        LineShutdownRecord r;
        r.LineType = lineType;
        while (!c.atEnd()) {
            r.LineNumber = c.dec(2);
            const int value = c.dec(2);
            r.ShutdownRate = kind == Shutdown::Rates ? value : shutdownRateOf(lineType, value);
            if (r.ShutdownRate < 0) fail("shutdown code without a rate");
            dbutil::SaveLineShutdownRate(r.LineNumber, r.LineType, r.ShutdownRate);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

} // namespace

// "0512310200" "01" "00": date, status, a field not used.
qint32 ReadTestDate(RecordCursor &c, int lineNumber, int lineType, int testType, LineLeakTestRecord &r)
{
    const qint32 start = c.pos;
    r.LineNumber = lineNumber;
    r.LineType = lineType;
    r.TestType = testType;
    const QByteArray when = c.dateText();
    r.TestStatus = c.hex(2);
    c.hex(2);
    r.TestDate = when == "0000000000" ? parser::zeroDate() : utilities::ParseResponseDate(when);
    const qint32 read = c.pos - start;
    c.pos = start; // the caller advances by the result
    return read;
}

// i351 per line: "01" six fields "000000000000", then "01" results "0512310200" "01" (test type 0),
// then "01" results of the same form (test type 1).
void ParseGEXDTestResults(const QByteArray &reply, qint32 endPosition)
{
    try {
        CaptureScope capture(CaptureScope::LineTest, kGEXD);
        RecordCursor c(reply, 18, endPosition);
        LineLeakTestRecord r;
        r.LineType = 6;
        while (!c.atEnd()) {
            r.LineNumber = c.dec(2);
            for (int i = 0; i < 6; ++i) c.hex(2);
            for (int testType = 0; testType <= 1; ++testType) {
                const int n = c.dec(2);
                for (int i = 0; i < n; ++i) {
                    r.TestType = testType;
                    r.TestDate = c.date();
                    r.TestStatus = c.dec(2);
                    store(r);
                }
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseLineTestResults373(const QByteArray &reply, qint32 endPosition)
{
    parseLineGroups(reply, endPosition, k373, 21, 1, 0, true);
}

void ParseQEXDTestResults(const QByteArray &reply, qint32 endPosition)
{
    parseLineGroups(reply, endPosition, kQEXD, 21, 1, 0, versionIs12());
}

void ParseWQEXDTestResults(const QByteArray &reply, qint32 endPosition)
{
    parseLineGroups(reply, endPosition, kWQEXD, 26, 0, 1, true);
}

// i374 per line: "01", the leading result "0512310200" "15" (date, line type), then "01" and its
// results of the same form (test type 1), then "01" and its results (test type 0). Every result is stored.
void ParseLineTestResults374(const QByteArray &reply, qint32 endPosition)
{
    try {
        CaptureScope capture(CaptureScope::LineTest, k374);
        RecordCursor c(reply, 18, endPosition);
        LineLeakTestRecord r;
        auto result = [&](int testType) {
            r.TestType = testType;
            r.TestDate = c.date();
            r.LineType = c.hex(2);
            r.TestStatus = 1;
            store(r);
        };
        while (!c.atEnd()) {
            r.LineNumber = c.dec(2);
            result(2);
            for (int testType : {1, 0}) {
                const int n = c.hex(2);
                for (int i = 0; i < n; ++i) result(testType);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseLineShutdownCodes(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    parseShutdown(Shutdown::Codes, reply, endPosition, functionCode);
}

void ParseLineShutdownRates(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    parseShutdown(Shutdown::Rates, reply, endPosition, functionCode);
}

}
}
