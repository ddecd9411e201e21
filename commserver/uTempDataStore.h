#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// The archive list: the values a module gathers for the console reply builder, keyed by table,
// field, record number and sub-record number.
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
    // The first item with these keys, or nullptr.
    const TArchiveItem *Find(const QString &table, const QString &field, int recordNo, int subRecordNo) const;
    int Count() const { return int(m_items.size()); }
    const QList<TArchiveItem> &Items() const { return m_items; }
    void ClearObjectList() { m_items.clear(); }

private:
    QList<TArchiveItem> m_items;
};

inline const TArchiveItem *TMTblArchiveData::Find(const QString &table, const QString &field, int recordNo,
                                                  int subRecordNo) const
{
    for (const TArchiveItem &i : m_items) {
        if (i.RecordNo == recordNo && i.SubRecordNo == subRecordNo
            && i.Table.compare(table, Qt::CaseInsensitive) == 0 && i.Field.compare(field, Qt::CaseInsensitive) == 0)
            return &i;
    }
    return nullptr;
}
