#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>

// Conversions of the values read back from the store. A stored value may be empty (NULL) or, when
// something else wrote the row, not a number at all; each conversion says which.
namespace StoredValue {
enum class Outcome { Ok, Null, NotNumber, OutOfRange };

Outcome toInt32(const QVariant &v, int32_t &out);
Outcome toFloat(const QVariant &v, float &out);
Outcome toText(const QVariant &v, QString &out);

// NUL characters become blanks, then leading and trailing blanks go; other white space stays.
// Never a null string, so that it binds as a text and not as NULL.
QString normalised(const QString &text);
}
