/*
 * Rewrites a text value in the form a mask asks for. FormatByMask reads the text as a date-time or
 * a number and writes it as fixed-width digits, with readDateTime trying several date layouts in
 * turn. HexText and PadWithZeros do the left padding, and no state is kept between calls.
 */
#include "unt_mask.h"
#include "uExceptions.h"
#include "unt_DateUtils.h"
#include <QDateTime>
#include <cstring>

namespace {
QDateTime readDateTime(const QString &value)
{
    const QString t = value.trimmed();
    for (const QString &f : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                             QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime d = QDateTime::fromString(t, f);
        if (d.isValid())
            return d;
    }
    // Only text that none of the exact layouts matched gets this far.
    QDateTime d = unt_DateUtils::ParseC(t);
    if (d.isValid())
        return d;
    // Whatever this last parser throws is swallowed, so the caller gets the EConvertError below
    // with the untrimmed value.
    try {
        return unt_DateUtils::StrToDateTimeFixed(t);
    } catch (...) {
    }
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(value));
}
}

namespace unt_mask {
QString FormatByMask(const QString &mask, const QString &value)
{
    if (mask.compare(QLatin1String("YYMMDDhhmm"), Qt::CaseInsensitive) == 0)
        return readDateTime(value).toString(QStringLiteral("yyMMddHHmm"));
    if (mask == QLatin1String("FFFFFFFF")) {
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value));
        // Narrowing comes before the bits are copied: 1.5 gives 3FC00000.
        const float f = float(d);
        quint32 bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        return HexText(bits, 8);
    }
    return value;
}

QString PadWithZeros(qint64 number, int width)
{
    const QString text = QString::number(number);
    if (text.size() > width)
        throw Exception(QStringLiteral("Control value is larger than field length."));
    return text.rightJustified(width, QLatin1Char('0'));
}

QString HexText(quint64 value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}
}
