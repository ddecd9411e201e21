/*
 * Reads database columns as optional values, so that a missing column, a null or an unusable value
 * gives nullopt instead of a made-up default.
 */
#include "FieldReader.h"
#include <QRegularExpression>
#include <cmath>

namespace FieldReader {
double roundHalfEven(double v)
{
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v); // the default rounding mode is to nearest, ties to even
}

std::optional<QString> text(const Recordset &rs, const QString &column)
{
    if (!rs.hasField(column))
        return std::nullopt;
    const QVariant v = rs.value(column);
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toString();
}

std::optional<double> number(const Recordset &rs, const QString &column)
{
    if (!rs.hasField(column))
        return std::nullopt;
    const QVariant v = rs.value(column);
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    // Text is trimmed before conversion, and an empty text counts as no number.
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> integer(const Recordset &rs, const QString &column, qint64 min, qint64 max)
{
    const std::optional<double> d = number(rs, column);
    if (!d)
        return std::nullopt;
    const double r = roundHalfEven(*d);
    // The range is tested after rounding: with a maximum of 255, 255.4 passes as 255 and 255.5
    // fails as 256.
    if (r < double(min) || r > double(max))
        return std::nullopt;
    return qint64(r);
}

double leadingNumber(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = re.match(text);
    // "12.5 gal" gives 12.5; text without a leading number gives 0, the same as a real zero.
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}
}
