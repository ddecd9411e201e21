#pragma once
#include <QDateTime>
#include <QtGlobal>

// How a decoded reply is kept.
enum StorageMode : qint16 {
    StorageNone = 0,     // not stored
    StorageDatabase = 1, // rows only
    StorageFile = 2,     // capture lines only
    StorageBoth = 3      // rows and capture lines
};

// The state of the reply being decoded: set by the dispatchers, read by every decoder and writer.
// One per program, on the user-interface thread, no lock.
namespace parser {

struct DecodingContext {
    // Site of the reply being decoded; set at the start of every dispatch and kept afterwards.
    qint32 ParseSiteID = 0;
    // StorageMode of the reply; non-zero only while a dispatch runs.
    qint16 ParseStorageMode = StorageNone;
    // Date of the reply being decoded; computer-format replies stamp it, model-M2 replies keep
    // the last one. Date 0 (1899-12-30 00:00) is what an unreadable reply date gives.
    QDateTime ResponseDate;
    // True when the reply may also change the site record, its [Site Setup] row and live values.
    bool DisplayFlag = false;
    // Where the record loop of the running decoder stops (1-based position).
    qint32 EndPosition = 0;
    // True once a model-M2 identification showed a console outside the family; never cleared.
    bool bNotJqxConsole = false;
    // True while a reply whose unit could not begin (the database did not open; reported once) is
    // decoded for the display: the writers that store in every mode write nothing for it.
    bool DatabaseUnavailable = false;

    bool storesRows() const { return ParseStorageMode == StorageDatabase || ParseStorageMode == StorageBoth; }
    bool storesCaptureLines() const { return ParseStorageMode == StorageFile || ParseStorageMode == StorageBoth; }
};

// The program's one context.
DecodingContext &context();

// Shorthands for the fields the writers read most.
inline qint32 ParseSiteID() { return context().ParseSiteID; }
inline qint16 ParseStorageMode() { return context().ParseStorageMode; }
inline QDateTime ResponseDate() { return context().ResponseDate; }

// The date an unreadable reply date gives (day 0 of the date serial).
QDateTime zeroDate();

// Puts every field back to its start value (tests, and a program that opens another site).
void resetContext();

}
