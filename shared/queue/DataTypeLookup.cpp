#include "DataTypeLookup.h"
#include "OmbrixADODB.h"
#include "StringTable.h"

int BuiltInDataTypeText(int dataType)
{
    switch (dataType) {
    case 0: return 751;
    case 1:
    case 14: return 752;
    case 2: return 753;
    case 3: return 754;
    case 4: return 755;
    case 5: return 756;
    case 6: return 757;
    case 7: return 758;
    case 8: return 759;
    case 9: return 760;
    case 10: return 761;
    case 11: return 4743;
    case 12: return 5083;
    case 15: return 3705;
    case 16: return 6102;
    case 23: return 6173;
    default: return 0;
    }
}

namespace {
// The lookups read CustomCommands straight from the main connection.
class DatabaseDataTypeLookup : public DataTypeLookup {
public:
    QString GetDataTypeLabel(const QVariant &dataType) override
    {
        const int kind = dataType.isNull() ? 0 : dataType.toString().trimmed().toInt();
        if (const int text = BuiltInDataTypeText(kind))
            return StringTable::text(text);
        Recordset rs;
        if (!OmbrixADODB::ExecuteSqlWRet(
                QStringLiteral("SELECT [Command_Name] FROM [CustomCommands] WHERE [DataType] = ? LIMIT 1"), rs, {kind})
            || rs.eof())
            return QString();
        return rs.text(QStringLiteral("Command_Name"));
    }

    int GetCustomCommandDataType(const QString &name) override
    {
        Recordset rs;
        if (!OmbrixADODB::ExecuteSqlWRet(
                QStringLiteral("SELECT [DataType] FROM [CustomCommands] WHERE [Command_Name] = ? LIMIT 1"), rs, {name})
            || rs.eof())
            return 0;
        return int(rs.integer(QStringLiteral("DataType")));
    }
};
}

DataTypeLookup &defaultDataTypeLookup()
{
    static DatabaseDataTypeLookup lookup;
    return lookup;
}
