/*
 * Names scopes and data kinds for messages by position, so each list must keep the order of its
 * enumeration; a number outside the list comes back as digits, such as "9" for scope 9.
 */
#include "uNRVDefs.h"
#include <QStringList>

namespace uNRVDefs {
QString ScopeName(int scope)
{
    static const QStringList names = {"Station", "Tank", "Line", "CommPort", "Relay", "TSROM", "Annunciator", "Product", "AuxInput"};
    return scope >= 0 && scope < names.size() ? names.at(scope) : QString::number(scope);
}

QString DataKindName(TDataKind kind)
{
    static const QStringList names = {"TimeDate", "Number", "Real", "LookupVal", "Count", "TankNumber",
                                      "Unknown", "Time", "Date", "CharString", "Logical"};
    return kind >= 0 && kind < names.size() ? names.at(kind) : QString::number(int(kind));
}
}
