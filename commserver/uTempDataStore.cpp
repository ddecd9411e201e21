/*
 * Searches the archive list, the field types and the lookup rows from the front, comparing names
 * without regard to case and numbers exactly. Where keys repeat, the first match wins, so the
 * order of filling matters. The class methods report a miss as -1, a null pointer or false; the
 * free functions turn it into EKeyNotFound for callers that need the value.
 */
#include "uTempDataStore.h"
#include "uExceptions.h"

namespace {
bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}

int TMTblArchiveData::IndexOf(const QString &table, const QString &field, int recordNo, int subRecordNo) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        const TArchiveItem &a = m_items.at(i);
        if (a.RecordNo == recordNo && a.SubRecordNo == subRecordNo && same(a.Table, table) && same(a.Field, field))
            return i;
    }
    return -1;
}

// The pointer leads into the list's own storage, so it must not be kept across a later Add or
// ClearObjectList.
const TArchiveItem *TMTblArchiveData::Find(const QString &table, const QString &field, int recordNo,
                                           int subRecordNo) const
{
    const int i = IndexOf(table, field, recordNo, subRecordNo);
    return i < 0 ? nullptr : &m_items.at(i);
}

bool TMTblZtDataTypes::LocateDataType(const QString &fieldType)
{
    for (int i = 0; i < Items.size(); ++i) {
        if (same(Items.at(i).FieldType, fieldType)) {
            Current = i;
            return true;
        }
    }
    // Current keeps its former row on a miss, so the result has to be tested before
    // CurrentDataType is used.
    return false;
}

namespace uTempDataStore {
void AddArchiveValue(TMTblArchiveData &list, const QString &table, const QString &field, const QString &value,
                     int recordNo, int subRecordNo)
{
    // No search for an existing item comes first: a second value under the same four keys is
    // stored, but searches go on finding the earlier one.
    list.Add({table, field, recordNo, subRecordNo, value});
}

int IndexOfArchiveValue(const TMTblArchiveData &list, const QString &table, const QString &field, int recordNo,
                        int subRecordNo)
{
    const int i = list.IndexOf(table, field, recordNo, subRecordNo);
    if (i < 0)
        throw EKeyNotFound(QStringLiteral("Archive value not found."));
    return i;
}

QString FindArchiveValue(const TMTblArchiveData &list, const QString &table, const QString &field, int recordNo,
                         int subRecordNo)
{
    // An item with an empty value gives an empty text; only a missing item throws.
    return list.Items().at(IndexOfArchiveValue(list, table, field, recordNo, subRecordNo)).Value.toString();
}

QString FindLookup(const TMTblGenericLookup &list, const QString &archiveField, const QString &archiveValue,
                   const QString &lookupField)
{
    // The two dependent fields are not compared, so of rows that differ only in those the first is
    // taken.
    for (const TGenericLookup &l : list)
        if (same(l.ArchiveField, archiveField) && same(l.ArchiveValue, archiveValue) && same(l.LookupField, lookupField))
            return l.LookupValue;
    throw EKeyNotFound(QStringLiteral("Lookup item not found."));
}

QString FindDependentLookup(const TMTblGenericLookup &list, const QString &archiveField, const QString &archiveValue,
                            const QString &lookupField, const QString &dependentArchiveField,
                            const QString &dependentLookupField)
{
    for (const TGenericLookup &l : list)
        if (same(l.ArchiveField, archiveField) && same(l.ArchiveValue, archiveValue) && same(l.LookupField, lookupField)
            && same(l.DependentArchiveField, dependentArchiveField) && same(l.DependentLookupField, dependentLookupField))
            return l.LookupValue;
    throw EKeyNotFound(QStringLiteral("Lookup item not found."));
}
}
