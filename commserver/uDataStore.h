#pragma once
#include "uServConnectionDefs.h"
#include <functional>

// The data-store callback holder: the eight routines through which a module reads and writes the
// station data kept in the client's data store. Each throws when the client does not answer 0.
struct TDataStore {
    std::function<void()> ClearDefDataStore;
    std::function<void(const QString &objectName, const QString &objectIndex, const QString &propertyName,
                       QString &value)> ReadConfigDataStore;
    std::function<void(quint8 tableNumber, quint8 fieldNumber, TFieldRec &field)> ReadFieldDefDataStore;
    std::function<void(quint8 tableNumber, quint8 &numFields, TTableRec &table)> ReadTableDefDataStore;
    std::function<void(quint8 &numTables)> ReadTableDefNumTables;
    std::function<void(const QString &objectName, const QString &objectIndex, const QString &propertyName,
                       const QString &value)> WriteConfigDataStore;
    std::function<void(const TFieldRec &field)> WriteFieldDefDataStore;
    std::function<void(const TTableRec &table)> WriteTableDefDataStore;
};
