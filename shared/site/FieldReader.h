#pragma once
#include "Recordset.h"
#include <QString>
#include <optional>

// Guarded reads of one column: a Null, missing or unconvertible value gives the caller's default.
namespace FieldReader {
std::optional<QString> text(const Recordset &rs, const QString &column);
// Numbers are rounded half to even; a value outside [min, max] counts as unconvertible.
std::optional<qint64> integer(const Recordset &rs, const QString &column, qint64 min, qint64 max);
std::optional<double> number(const Recordset &rs, const QString &column);

inline QString text(const Recordset &rs, const QString &column, const QString &fallback)
{
    return text(rs, column).value_or(fallback);
}
inline qint32 int32(const Recordset &rs, const QString &column, qint32 fallback)
{
    return qint32(integer(rs, column, INT32_MIN, INT32_MAX).value_or(fallback));
}
inline int int16(const Recordset &rs, const QString &column, int fallback)
{
    return int(integer(rs, column, -32768, 32767).value_or(fallback));
}
inline double real(const Recordset &rs, const QString &column, double fallback)
{
    return number(rs, column).value_or(fallback);
}
// Rounds half to even to a whole number.
double roundHalfEven(double v);
// The leading number of a text, as the classic Val() reads it (0 when there is none).
double leadingNumber(const QString &text);
}
