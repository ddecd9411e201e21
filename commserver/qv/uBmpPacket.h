#pragma once
#include <QByteArray>
#include <QString>

// The block-mode wire of the QV stations: reserved bytes, the running signature, the texts of
// packet types and response codes, numbering, and the client packet being built.
namespace Bmp {
constexpr quint8 Delimiter = 0xBA;
constexpr quint8 EndOfMessage = 0xBB;
constexpr quint8 Escape = 0xBC;
constexpr quint16 OwnAddress = 0xFFFE;
constexpr quint16 SignatureSeed = 0xAAAA;
constexpr int TransmitBufferSize = 252;
constexpr int ReceiveBufferSize = 255;
constexpr quint8 OwnBufferSize = 58;       // 232 bytes
constexpr quint8 InitialStationBuffer = 63; // 252 bytes

// Flags of a reply.
constexpr quint8 FlagBufferSize = 0x04, FlagMoreData = 0x08, FlagReady = 0x10;
// Control bits of a client packet.
constexpr quint8 CtlAlways = 0x20, CtlReset = 0x10, CtlClose = 0x08, CtlBufferSize = 0x04;

inline bool isReserved(quint8 b) { return b >= Delimiter && b <= Escape; }

// One rotate step and one byte added to the running signature.
quint16 Rotate(quint16 s);
quint16 AddByte(quint16 s, quint8 b);
// The value sent: high byte first.
quint16 Final(quint16 s);

// 101..4094, then 101 again.
inline int NextTransaction(int old) { return ((old - 100) % 3994) + 101; }
inline int NextPacketNumber(int old) { return (old + 1) & 3; }

// "Operation Complete" .. "Waiting for response"; a code above 10 gets a generic text.
QString ResponseText(int code);
// The request name of a packet type ("Read Clock" ..); "" for a type outside 0..14.
QString PacketTypeName(int type);
}

// The client packet being built: escaping, the signature and the control byte. The buffer is
// never written past its 252 bytes: a byte that does not fit throws.
class TBmpTransmitter {
public:
    void StartPacket();
    // raw: sent as it is (delimiter, end-of-message mark); signed: counted in the signature.
    // secret: shown masked in the trace.
    void SendByte(quint8 value, bool raw, bool sign, bool secret = false);
    // The trailer: buffer size when the control says so, flags, signature, delimiter.
    void SendTrailer(quint8 packetNumber, quint8 ownBufferSize);
    const QByteArray &Buffer() const { return m_buffer; }
    // Per byte of the buffer: true when it belongs to the security word.
    const QByteArray &SecretMask() const { return m_secret; }
    quint16 Signature() const { return m_signature; }
    quint8 Control = Bmp::CtlAlways;

private:
    void append(quint8 b, bool secret);
    QByteArray m_buffer;
    QByteArray m_secret;
    quint16 m_signature = Bmp::SignatureSeed;
};
