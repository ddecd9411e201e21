#pragma once
#include <QString>
#include <QVariant>

// The two data-kind lookups the collection-type editor needs: the label of a data kind and the
// data kind of a custom command set. Injected so the editor can be tested with any table.
class DataTypeLookup {
public:
    virtual ~DataTypeLookup() = default;
    // A Null kind counts as 0; a custom kind gives its CustomCommands name (empty when none).
    virtual QString GetDataTypeLabel(const QVariant &dataType) = 0;
    // The DataType of the CustomCommands row of that name; 0 when there is none.
    virtual int GetCustomCommandDataType(const QString &name) = 0;
};

// The suite's lookups on the shared database.
DataTypeLookup &defaultDataTypeLookup();

// The string-table text of a built-in data kind; 0 when the kind has none (a custom kind).
int BuiltInDataTypeText(int dataType);
