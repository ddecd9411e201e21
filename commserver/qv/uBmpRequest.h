#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One field of an archive table request: its number, type and byte offset in a record.
struct TBmpField {
    QString Name;
    quint16 FieldNumber = 0;
    quint8 FieldType = 0;
    quint32 Offset = 0;
    bool Selected = false;
};

// The archive records asked of one station table (built by the station module).
struct TBmpRequest {
    quint16 TableNumber = 0;
    QString TableName;
    quint16 TableSignature = 0;
    quint32 LastRecordNumber = 0;
    bool AllFields = true;
    std::vector<std::unique_ptr<TBmpField>> Fields;
};
