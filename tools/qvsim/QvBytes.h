#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <cmath>

// How a QV station writes its values: shared by qvsim's sample station and the tests' stations.
namespace QvBytes {
// The station's 4-byte real: sign and exponent + 0x40 in byte 0, then 24 fraction bits.
inline QByteArray real(double v)
{
    if (v == 0)
        return QByteArray(4, '\0');
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);
    const quint32 f = quint32(std::lround(m * 16777216.0)) & 0xFFFFFF;
    QByteArray b(4, '\0');
    b[0] = char((v < 0 ? 0x80 : 0) | ((0x40 + e) & 0x7F));
    b[1] = char(f >> 16);
    b[2] = char(f >> 8);
    b[3] = char(f);
    return b;
}

// An unsigned number in n bytes, most significant first.
inline QByteArray be(quint32 v, int n)
{
    QByteArray b;
    for (int i = n - 1; i >= 0; --i)
        b += char(v >> (8 * i));
    return b;
}
}
