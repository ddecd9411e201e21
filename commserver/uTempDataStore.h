#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// The in-memory lists of the console reply builder: the archive list a module fills with the
// values it gathered (keyed by table, field, record number and sub-record number), the field
// types and the code lookups of the definition tables.
struct TArchiveItem {
    QString Table;
    QString Field;
    int RecordNo = 0;
    int SubRecordNo = 0;
    QVariant Value;
};

class TMTblArchiveData {
public:
    void Add(const TArchiveItem &item) { m_items.append(item); }
    void SetValue(int index, const QVariant &value) { m_items[index].Value = value; }
    // The first item with these keys (names without regard to case), or nullptr.
    const TArchiveItem *Find(const QString &table, const QString &field, int recordNo, int subRecordNo) const;
    int IndexOf(const QString &table, const QString &field, int recordNo, int subRecordNo) const;
    int Count() const { return int(m_items.size()); }
    const QList<TArchiveItem> &Items() const { return m_items; }
    void ClearObjectList() { m_items.clear(); }

private:
    QList<TArchiveItem> m_items;
};

struct TZtDataTypes {
    QString FieldType;
    int ValueType = 0;
    QString Mask;
    int FieldLength = 0;
    QString TestValue; // never loaded
};

class TMTblZtDataTypes {
public:
    QList<TZtDataTypes> Items;
    int Current = -1;
    // Makes the first row of this type (without regard to case) the current one.
    bool LocateDataType(const QString &fieldType);
    const TZtDataTypes &CurrentDataType() const { return Items.at(Current); }
};

struct TGenericLookup {
    QString ArchiveField, ArchiveValue, LookupField, DependentArchiveField, DependentLookupField, LookupValue;
};

using TMTblGenericLookup = QList<TGenericLookup>;

namespace uTempDataStore {
// Values are texts: the archive value's text form.
void AddArchiveValue(TMTblArchiveData &list, const QString &table, const QString &field, const QString &value,
                     int recordNo, int subRecordNo);
// EKeyNotFound "Archive value not found." when there is none.
QString FindArchiveValue(const TMTblArchiveData &list, const QString &table, const QString &field, int recordNo,
                         int subRecordNo);
int IndexOfArchiveValue(const TMTblArchiveData &list, const QString &table, const QString &field, int recordNo,
                        int subRecordNo);
// EKeyNotFound "Lookup item not found." when no row matches (keys without regard to case).
QString FindLookup(const TMTblGenericLookup &list, const QString &archiveField, const QString &archiveValue,
                   const QString &lookupField);
QString FindDependentLookup(const TMTblGenericLookup &list, const QString &archiveField, const QString &archiveValue,
                            const QString &lookupField, const QString &dependentArchiveField,
                            const QString &dependentLookupField);
}
