#pragma once
#include <QString>

// Value formatting of the console reply builder.
namespace unt_mask {
// "YYMMDDhhmm" (any case): a date-time text becomes yymmddhhnn; "FFFFFFFF": a decimal number
// becomes the eight hex digits of its IEEE single; other masks leave the value. A value that
// cannot be read throws EConvertError.
QString FormatByMask(const QString &mask, const QString &value);
// Zeros in front up to width; a longer text throws "Control value is larger than field length.".
QString PadWithZeros(qint64 number, int width);
QString HexText(quint64 value, int digits);
}
