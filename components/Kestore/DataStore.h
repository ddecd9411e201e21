#pragma once
#include <QString>
#include <cstdint>

#if defined(Kestore_EXPORTS)
#define KESTORE_EXPORT __attribute__((visibility("default")))
#else
#define KESTORE_EXPORT
#endif

// The station data store: the communication server's per-site configuration properties and the
// archive table and field definitions of its stations, kept in an ODBC data source of its own
// (normally "TrellonDataStore"). Every method reports its outcome as a 32-bit result, never as a
// message: 0 success, 1169 no such row, otherwise one of the error numbers below.
//
// One object serves one client on one thread: open, use and close it on the thread that created it.
// Several objects (one per client, in one or several processes) may share one data source; each
// read-then-write runs as one transaction, so concurrent writers never duplicate a row.
class KESTORE_EXPORT DataStore {
public:
    enum Result : int32_t {
        Success = 0,
        NoRow = 1169,                   // a read found no row
        Overflow = 6,                   // a count above 255, or a stored number out of range
        TypeMismatch = 13,              // a stored value that should be a number is not one
        InvalidUseOfNull = 94,          // a stored value is empty (database NULL)
        NotOpen = 3709,                 // no open connection
        StatementFailed = -2147217900,  // 0x80040E14: the database rejected a statement
        Timeout = -2147217871,          // 0x80040E31: the database stayed locked by another client
        OpenFailed = -2147467259,       // 0x80004005: the data source cannot be opened
        InvalidArgument = -2147024809,  // 0x80070057: not a plain data-source name
    };

    DataStore();
    ~DataStore(); // closes the connection
    DataStore(const DataStore &) = delete;
    DataStore &operator=(const DataStore &) = delete;

    // Opens the data source named `ODBCConnection` (a bare name such as "TrellonDataStore"; no
    // attribute list), replacing an earlier connection. A missing data source is added and its
    // database created.
    int32_t OpenDataStore(const QString &ODBCConnection);
    void CloseDataStore();
    bool isOpen() const;

    // Removes the site's table and field definitions; its configuration properties stay.
    int32_t ClearDataStore(int32_t SiteID);

    int32_t WriteDataStoreConfig(int32_t SiteID, const QString &ObjectName, const QString &ObjectIndex,
                                 const QString &PropertyName, const QString &PropertyValue);
    int32_t ReadDataStoreConfig(int32_t SiteID, const QString &ObjectName, const QString &ObjectIndex,
                                const QString &PropertyName, QString &PropertyValue);

    int32_t WriteDataStoreFieldDef(int32_t SiteID, int32_t TableNum, int32_t FieldNum, int32_t FieldType,
                                   const QString &FieldName);
    int32_t ReadDataStoreFieldDef(int32_t SiteID, int32_t TableNum, int32_t FieldNum, int32_t &FieldType,
                                  QString &FieldName);

    int32_t WriteDataStoreTableDef(int32_t SiteID, int32_t TableNum, const QString &TableName, int32_t TableSize,
                                   int32_t TimeType, float TPTimeInto, float TPInterval, int32_t TableSignature,
                                   int32_t LastRecordNumber);
    // A column that cannot be read or converted leaves its output as it came in (the result stays 0).
    int32_t ReadDataStoreTableDef(int32_t SiteID, int32_t TableNum, QString &TableName, int32_t &TableSize,
                                  int32_t &TimeType, float &TPTimeInto, float &TPInterval, int32_t &TableSignature,
                                  int32_t &LastRecordNumber);

    // Counts from 0 to 255; more rows leave `Count` unchanged and give Overflow.
    int32_t ReadDataStoreTableDefCount(int32_t SiteID, int32_t &Count);
    int32_t ReadDataStoreFieldDefCount(int32_t SiteID, int32_t TableNumber, int32_t &Count);

private:
    struct Private;
    Private *d;
};
