/*
 * Turns values read back from the store into integers, floats and text, and prepares text for
 * storing. Both number conversions share one text parser, so NULL and malformed values are told
 * apart in the same way. A caller's output changes only when the outcome is Ok.
 */
#include "StoredValue.h"
#include <cmath>
#include <limits>

namespace StoredValue {
namespace {
// A number from the value's text (values are read as text so that a malformed one shows).
Outcome toDouble(const QVariant &v, double &out)
{
    if (v.isNull())
        return Outcome::Null;
    const QString text = v.toString().trimmed();
    bool ok = false;
    out = text.toDouble(&ok);
    if (!ok)
        return Outcome::NotNumber;
    return std::isfinite(out) ? Outcome::Ok : Outcome::OutOfRange;
}
}

Outcome toInt32(const QVariant &v, int32_t &out)
{
    if (v.isNull())
        return Outcome::Null;
    bool ok = false;
    // Whole numbers are read exactly; anything else is read as a double and rounded, so "2.5"
    // gives 2 and "3.5" gives 4 in the default rounding mode. Digits too many for qlonglong, such
    // as 1 with twenty zeros, also go that way and end as OutOfRange.
    const qlonglong whole = v.toString().trimmed().toLongLong(&ok);
    double d = 0;
    if (ok) {
        d = double(whole);
    } else {
        const Outcome o = toDouble(v, d);
        if (o != Outcome::Ok)
            return o;
        d = std::nearbyint(d); // ties to even
    }
    if (d < double(std::numeric_limits<int32_t>::min()) || d > double(std::numeric_limits<int32_t>::max()))
        return Outcome::OutOfRange;
    out = ok ? int32_t(whole) : int32_t(d);
    return Outcome::Ok;
}

Outcome toFloat(const QVariant &v, float &out)
{
    double d = 0;
    const Outcome o = toDouble(v, d);
    if (o != Outcome::Ok)
        return o;
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        return Outcome::OutOfRange;
    out = float(d);
    return Outcome::Ok;
}

Outcome toText(const QVariant &v, QString &out)
{
    if (v.isNull())
        return Outcome::Null;
    out = v.toString();
    if (out.isNull())
        out = QStringLiteral("");
    return Outcome::Ok;
}

QString normalised(const QString &text)
{
    QString s = text;
    // Replaced before the trimming, so NULs at either end are cut off as blanks too.
    s.replace(QChar(0), QLatin1Char(' '));
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && s.at(last - 1) == QLatin1Char(' '))
        --last;
    s = s.mid(first, last - first);
    return s.isNull() ? QStringLiteral("") : s;
}
}
