#pragma once
#include <QByteArray>

// A reply packet from the station: assembled byte by byte up to its delimiter, validated by its
// signature and packet number, then split into application messages. Pure: no port, no trace.
class TBmpReplyDecoder {
public:
    enum class Assembly { NeedMore, Complete, Overrun };
    enum class Validity { Good, BadSignature, WrongPacketNumber };

    // Session start: station buffer 63, nothing received, no pending escape.
    void Reset();
    // One received byte; an overrun has already emptied the buffer.
    Assembly AddByte(quint8 b);
    void ClearReceive() { m_length = 0; }
    int ReceiveLength() const { return m_length; }
    // The limit of one packet: station buffer size x 4, never more than the receive buffer.
    int PacketLimit() const;

    // Signature and packet number of the packet just completed; on success the message area is
    // bytes ParsePos .. End-1 (1-based) and the flags are taken.
    Validity Validate(int lastPacketNumber);

    // A message header at the parse position, recognised for these kinds (see DispatchPacket).
    bool ParseHeader(int currentKind, int lastTypeSent, quint16 stationAddress);
    // Message data up to and past an end-of-message mark into dest, which never grows past
    // capacity bytes: -1 when the data would not fit (what was read stays consumed).
    int ReadMessageData(QByteArray &dest, int capacity);
    bool BytesRemain() const { return m_parsePos < m_end; }
    // Bytes before the next end-of-message mark (the trace's "Length").
    int LengthToMark() const;
    bool AreaEndsWithMark() const { return m_end > 1 && m_buf[m_end - 1] == 0xBB; }

    quint8 Flags = 0;
    int ReceivedPacketNumber = 0;
    int MessageType = 0;
    quint8 ReceivedPriority = 0;
    int StationTransaction = 100;
    quint8 StationBufferSize = 63;
    bool MessageComplete = false;
    bool PendingEscape = false;
    bool HeaderRecognised = false;
    // When the signature differed: the two bytes received and the value calculated.
    quint8 ReceivedSig[2] = {0, 0};
    quint16 CalculatedSig = 0;
    int ParsePos() const { return m_parsePos; }
    int End() const { return m_end; }
    // The packet as it arrived, 1-based in the receive buffer.
    QByteArray Packet() const { return QByteArray(reinterpret_cast<const char *>(m_buf + 1), m_length); }

private:
    quint8 m_buf[256] = {};
    int m_length = 0;
    int m_parsePos = 1;
    int m_end = 0;
};
