#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Values as a QV station writes them: the station's 4-byte real, big-endian integers, station
// seconds, bits, and the typed fields of its table records.
namespace uQVValues {
// The byte at i, 0 past the end.
inline quint8 ByteAt(const QByteArray &b, qsizetype i) { return i >= 0 && i < b.size() ? quint8(b[i]) : 0; }
// The station real: sign bit, 7-bit exponent, 24 fraction bits.
double StationFloat(const QByteArray &four);
// Big-endian integer of up to 4 bytes, held as a signed 32-bit value.
qint32 BigEndian(const QByteArray &bytes);
// Up to 8 bytes copied into the low memory bytes of a zeroed double.
double LowBytesDouble(const QByteArray &bytes);
// "0"/"1" digits of value, bits of them, most significant first.
QString BitString(quint32 value, int bits);
bool Bit(quint8 byte, int bit);
// Station seconds since 1990-01-01 to a date-time.
QDateTime StationSeconds(double seconds);
// Bytes as characters; a zero byte becomes a blank (a bus text carries no NUL).
QString BytesText(const QByteArray &bytes);

// Size in bytes of a record field type; -1 for the variable text (16), -2 for an unknown type.
int FieldSize(int type);
// Decodes one field of type at pos in data and moves pos past it; throws EConvertError when the
// type is unknown or the data ends first.
QVariant Convert(const QByteArray &data, int type, int &pos);
// Text form of a decoded value: numbers in general format, dates as "yyyy-MM-dd HH:mm:ss".
QString Text(const QVariant &value);
QString DateTimeText(const QDateTime &value);
}
