/*
 * Maps built-in data kinds to string-table numbers, and supplies the shared lookup object whose
 * methods forward to dbutil.
 */
#include "DataTypeLookup.h"
#include "ProductWriters.h"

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
    // The gaps 13 and 17 to 22 end here too, as do negative numbers.
    default: return 0;
    }
}

namespace {
// The suite's own lookups of the data storage.
class StorageDataTypeLookup : public DataTypeLookup {
public:
    QString GetDataTypeLabel(const QVariant &dataType) override { return dbutil::GetDataTypeLabel(dataType); }
    int GetCustomCommandDataType(const QString &name) override { return dbutil::GetCustomCommandDataType(name); }
};
}

DataTypeLookup &defaultDataTypeLookup()
{
    // Created on the first call and shared by later callers, who must not delete it.
    static StorageDataTypeLookup lookup;
    return lookup;
}
