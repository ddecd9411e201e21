#pragma once
#include <QString>

// The enumerations of the NRV definition tables; their names appear in messages.
enum TScope : int { Station = 0, Tank, Line, CommPort, Relay, TSROM, Annunciator, Product, AuxInput };
enum TDataKind : int { TimeDate = 0, Number, Real, LookupVal, Count, TankNumber, Unknown, Time, Date, CharString, Logical };

namespace uNRVDefs {
QString ScopeName(int scope);
QString DataKindName(TDataKind kind);
}
