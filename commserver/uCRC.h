#pragma once
#include <QByteArray>
#include <QString>
#include <array>

// The two check values of the server's text exchanges: the console checksum that closes every
// console-format reply, and the table-driven CRC-16 of the NRV protocol.
namespace uCRC {
// Four upper-case hex digits: the 16-bit two's complement of the sum of the character codes.
QString ZtChecksum(const QByteArray &text);
quint16 ZtChecksumValue(const QByteArray &text);
// True when the four characters before the reply's one end character are the checksum of
// everything before them (hex digits of either case). Never throws.
bool CheckZtReply(const QByteArray &reply);
}

// CRC-16, polynomial 1021 hex, most significant bit first, no reflection, no final xor.
class TCRC {
public:
    TCRC();
    quint16 CalcCRC(quint16 seed, const QByteArray &text, int count) const;
    static quint16 CalcCRCBitwise(quint16 seed, const QByteArray &text, int count);

private:
    std::array<quint16, 256> m_table{};
};
