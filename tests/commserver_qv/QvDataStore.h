/*
 * Builds a TDataStore whose routines call a DataStore directly, with the site fixed when the table
 * of routines is made. Return codes are turned into exceptions on the way, and the store's 32-bit
 * values are converted to and from the narrower or unsigned record fields.
 */
#pragma once
#include "DataStore.h"
#include "uDataStore.h"
#include "uExceptions.h"

// The module's data-store routines answered in process by Kestore's DataStore for one site, as
// the client does over the bus.
namespace QvDataStore {
inline void check(int32_t rc)
{
    if (rc != 0)
        throw Exception(QStringLiteral("ReturnCode not zero."));
}

// The routines hold s by reference and site by copy, so the DataStore must outlive the returned
// object and its copies.
inline TDataStore over(DataStore &s, int site)
{
    TDataStore d;
    d.ClearDefDataStore = [&s, site] { check(s.ClearDataStore(site)); };
    d.ReadConfigDataStore = [&s, site](const QString &o, const QString &i, const QString &p, QString &v) { check(s.ReadDataStoreConfig(site, o, i, p, v)); };
    d.WriteConfigDataStore = [&s, site](const QString &o, const QString &i, const QString &p, const QString &v) {
        check(s.WriteDataStoreConfig(site, o, i, p, v));
    };
    d.ReadFieldDefDataStore = [&s, site](quint8 t, quint8 f, TFieldRec &r) {
        int32_t type = 0;
        // The name goes straight into the record, while the numbers are set after the check and
        // stay untouched when it throws.
        check(s.ReadDataStoreFieldDef(site, t, f, type, r.FieldName));
        r.TableNumber = t;
        r.FieldNumber = f;
        r.FieldType = quint8(type);
    };
    d.ReadTableDefDataStore = [&s, site](quint8 t, quint8 &n, TTableRec &r) {
        int32_t size = 0, time = 0, sig = 0, last = 0, fields = 0;
        check(s.ReadDataStoreTableDef(site, t, r.TableName, size, time, r.TPTimeInto, r.TPInterval, sig, last));
        check(s.ReadDataStoreFieldDefCount(site, t, fields));
        r.TableNumber = t;
        // Sizes travel as signed values and come back unchanged: 4294967295 is stored as -1 and
        // read here as 4294967295 again.
        r.TableSize = quint32(size);
        r.TimeType = quint8(time);
        r.TableSignature = quint16(sig);
        r.LastRecordNumber = quint32(last);
        n = quint8(fields);
    };
    d.ReadTableDefNumTables = [&s, site](quint8 &n) {
        int32_t count = 0;
        check(s.ReadDataStoreTableDefCount(site, count));
        n = quint8(count);
    };
    d.WriteFieldDefDataStore = [&s, site](const TFieldRec &f) { check(s.WriteDataStoreFieldDef(site, f.TableNumber, f.FieldNumber, f.FieldType, f.FieldName)); };
    d.WriteTableDefDataStore = [&s, site](const TTableRec &t) {
        check(s.WriteDataStoreTableDef(site, t.TableNumber, t.TableName, int32_t(t.TableSize), t.TimeType, t.TPTimeInto, t.TPInterval,
                                       t.TableSignature, int32_t(t.LastRecordNumber)));
    };
    return d;
}
}
