#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstring>
#include <stdexcept>

// Field readers of console replies. Positions are 1-based character positions in the reply text.
// Routines named Read... store the value through the output argument and return the characters
// consumed, so a decoder advances its position by the result.
//
// Routines that "raise" throw utilities::FieldError; every decoder traps it and ends the decoding
// of that reply. HexFieldValue, ReadHexSingle, HexToSingle, ParseResponseDate and ParseShortDate
// never throw.
namespace utilities {

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The field of `width` characters from `start` (fewer at the end of the text, empty beyond it).
// A start below 1 raises.
QByteArray Mid(const QByteArray &text, qint32 start, qint32 width);

// The number at the start of `text` as a general numeric reader takes it: blanks, tabs and line
// feeds anywhere are skipped, sign, decimal point and exponent accepted, reading stops at the
// first character that cannot continue the number; no number reads 0.
double DecimalValue(const char *text, qint32 length);
inline double DecimalValue(const QByteArray &text) { return DecimalValue(text.constData(), text.size()); }

qint16 HexDigitValue(const QByteArray &text);
qint16 HexByteValue(const QByteArray &text);
quint8 CharCodeAt(const QByteArray &text, qint32 start);
qint16 IntField(const QByteArray &text, qint32 start, qint32 width);
qint32 LongField(const QByteArray &text, qint32 start, qint32 width);
qint16 HexFieldValue(const QByteArray &text, qint32 start, qint32 width);

qint32 ReadCharCode(const QByteArray &text, qint32 start, quint8 &out);
qint32 ReadIntField(const QByteArray &text, qint32 start, qint32 width, qint16 &out);
// Stores -1 when the one-character field is not 0, else 0.
qint32 ReadFlagField(const QByteArray &text, qint32 start, qint16 &out);
qint32 ReadFlagField(const QByteArray &text, qint32 start, bool &out);
qint32 ReadTextField(const QByteArray &text, qint32 start, qint32 width, QByteArray &out);
qint32 ReadTextField(const QByteArray &text, qint32 start, qint32 width, QString &out); // Latin-1
qint32 ReadHexField(const QByteArray &text, qint32 start, qint32 width, qint16 &out);
qint32 ReadIntValField(const QByteArray &text, qint32 start, qint32 width, qint16 &out);
qint32 ReadRealField(const QByteArray &text, qint32 start, qint32 width, double &out);
qint32 ReadHexSingle(const QByteArray &text, qint32 start, double &out);

// The value of the single with these 32 bits, as ReadHexSingle gives it for eight hex digits:
// (1 - 2s) * 2^(e - 127) * (1 + m / 2^23), exact in a double, no special case for exponent 0 or 255.
// All-zero bits read 0.
inline double SingleBitsValue(quint32 b)
{
    if (b == 0) return 0.0;
    const quint64 s = b >> 31;
    const quint64 e = (b >> 23) & 0xFF;
    const quint64 m = b & 0x7FFFFF;
    const quint64 bits = (s << 63) | ((e - 127 + 1023) << 52) | (m << 29);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Decodes a whole eight-character text; false (output unchanged) for any other length or a
// leading "?", the console's mark of a value it does not have.
bool HexToSingle(const QByteArray &text, double &out);
// The four bytes of the single, most significant first, as eight upper-case hex digits.
QString SingleToHex(float value);

// YYMMDDHHmm; the date 0 (1899-12-30 00:00) when a field is not a number or the time is out of range.
QDateTime ParseResponseDate(QByteArrayView text);
// MMDDhhmm, the year taken from today (and the reference month and year when asked).
QDateTime ParseShortDate(const QByteArray &text, bool useReference, qint16 referenceMonth, qint16 referenceYear);

// 15 characters "0"/"1", bit 14 first; a negative number gives 15 zeros.
QString IntToBinaryText(qint16 value);
// The number's decimal text zero-padded and cut to its last `width` characters; raises outside 16 bits.
QString ZeroPadNumber(qint32 value, qint32 width);

// Pieces at indices 0..count-1; 0 (pieces untouched) when the delimiter is not in the text.
qint16 SplitByDelimiter(const QByteArray &text, const QByteArray &delimiter, QList<QByteArray> &pieces);
qint16 SplitByDelimiter(const QString &text, const QString &delimiter, QStringList &pieces);

}
