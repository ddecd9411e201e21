/*
 * Collects received bytes in a buffer, checks the finished packet and hands out its messages.
 * AddByte runs until Complete, Validate then sets the area from m_parsePos up to m_end, and
 * ParseHeader and ReadMessageData move m_parsePos through it. Complete leaves the bytes in place,
 * so ClearReceive has to come before the next packet.
 */
#include "uBmpReply.h"
#include "uBmpPacket.h"
#include <algorithm>

void TBmpReplyDecoder::Reset()
{
    m_length = 0;
    m_parsePos = 1;
    m_end = 0;
    StationBufferSize = Bmp::InitialStationBuffer;
    PendingEscape = false;
    MessageComplete = false;
    HeaderRecognised = false;
    Flags = 0;
}

// A station value of 63 gives 252 bytes; 64 would give 256 and is cut to 255, the last index of
// m_buf.
int TBmpReplyDecoder::PacketLimit() const { return std::min(int(StationBufferSize) * 4, Bmp::ReceiveBufferSize); }

TBmpReplyDecoder::Assembly TBmpReplyDecoder::AddByte(quint8 b)
{
    if (m_length >= Bmp::ReceiveBufferSize)
        m_length = 0;
    m_buf[++m_length] = b;
    // Tested before the limit, so a delimiter that is itself the last allowed byte still completes
    // the packet.
    if (b == Bmp::Delimiter)
        return Assembly::Complete;
    if (m_length >= PacketLimit()) {
        m_length = 0;
        return Assembly::Overrun;
    }
    return Assembly::NeedMore;
}

TBmpReplyDecoder::Validity TBmpReplyDecoder::Validate(int lastPacketNumber)
{
    int L = m_length;
    m_parsePos = 1;
    m_end = 0;
    // Undo the escaping of the two signature bytes.
    if (L >= 3 && m_buf[L - 2] == Bmp::Escape) {
        // The low byte is done first, because the high byte has a fixed distance from the end only
        // once the low one is a single byte. BC DB BA becomes BB BA.
        m_buf[L - 2] = quint8(m_buf[L - 1] - 0x20);
        --L;
        m_buf[L] = Bmp::Delimiter;
    }
    if (L >= 4 && m_buf[L - 3] == Bmp::Escape) {
        m_buf[L - 3] = quint8(m_buf[L - 2] - 0x20);
        m_buf[L - 2] = m_buf[L - 1];
        --L;
        m_buf[L] = Bmp::Delimiter;
    }
    m_length = L;
    // Too short for flags and signature: nothing to trust.
    if (L < 4) {
        ReceivedSig[0] = L >= 3 ? m_buf[L - 2] : 0;
        ReceivedSig[1] = L >= 2 ? m_buf[L - 1] : 0;
        CalculatedSig = Bmp::Final(Bmp::SignatureSeed);
        return Validity::BadSignature;
    }
    quint16 s = Bmp::SignatureSeed;
    for (int i = 1; i <= L - 3; ++i) {
        quint8 b = m_buf[i];
        // The signature counts unescaped values, as SendByte does; the bound keeps an escape from
        // taking a signature byte as its partner.
        if (b == Bmp::Escape && i < L - 3)
            b = quint8(m_buf[++i] - 0x20);
        s = Bmp::AddByte(s, b);
    }
    CalculatedSig = Bmp::Final(s);
    ReceivedSig[0] = m_buf[L - 2];
    ReceivedSig[1] = m_buf[L - 1];
    if (ReceivedSig[0] != quint8(CalculatedSig >> 8) || ReceivedSig[1] != quint8(CalculatedSig))
        return Validity::BadSignature;
    Flags = m_buf[L - 3];
    ReceivedPacketNumber = Flags & 3;
    if (Flags & Bmp::FlagBufferSize) {
        if (L < 5)
            return Validity::BadSignature;
        // The size byte stands before the flags and stays out of the message area. It also changes
        // PacketLimit for later packets.
        StationBufferSize = m_buf[L - 4];
        m_end = L - 4;
    } else {
        m_end = L - 3;
    }
    return ReceivedPacketNumber == lastPacketNumber ? Validity::Good : Validity::WrongPacketNumber;
}

bool TBmpReplyDecoder::ParseHeader(int currentKind, int lastTypeSent, quint16 stationAddress)
{
    HeaderRecognised = false;
    if (m_parsePos >= m_end)
        return false;
    const int first = m_buf[m_parsePos];
    if (first != 1 && first != currentKind && first != lastTypeSent)
        return false;
    if (m_end - m_parsePos < 7)
        return false;
    quint8 h[7];
    int pos = m_parsePos;
    for (int n = 0; n < 7; ++n) {
        if (pos >= m_end)
            return false;
        quint8 b = m_buf[pos++];
        if (b == Bmp::Escape) {
            if (pos >= m_end)
                return false;
            b = quint8(m_buf[pos++] - 0x20);
        }
        h[n] = b;
    }
    const quint16 dest = quint16((h[1] << 8) | h[2]);
    const quint16 source = quint16((h[3] << 8) | h[4]);
    // After a request of type 7 a reply from any source address is accepted.
    if (dest != Bmp::OwnAddress || (lastTypeSent != 7 && source != stationAddress))
        return false;
    MessageType = h[0];
    ReceivedPriority = h[5] & 0xF0;
    StationTransaction = (h[5] & 0x0F) * 256 + h[6];
    // Moved only on success, so a refused header leaves its bytes unread.
    m_parsePos = pos;
    HeaderRecognised = true;
    return true;
}

int TBmpReplyDecoder::ReadMessageData(QByteArray &dest, int capacity)
{
    MessageComplete = false;
    int stored = 0;
    bool overflow = false;
    while (m_parsePos < m_end) {
        quint8 b = m_buf[m_parsePos++];
        if (PendingEscape) {
            // The escape may have ended the previous packet, which is why the flag is a member.
            // Testing it first also makes BC DB the data byte BB and not an end-of-message mark.
            PendingEscape = false;
            b = quint8(b - 0x20);
        } else if (b == Bmp::Escape) {
            PendingEscape = true;
            continue;
        } else if (b == Bmp::EndOfMessage) {
            MessageComplete = true;
            break;
        }
        if (dest.size() >= capacity) {
            // Reading goes on to the mark, so the next message still starts in the right place.
            overflow = true;
            continue;
        }
        dest.append(char(b));
        ++stored;
    }
    return overflow ? -1 : stored;
}

int TBmpReplyDecoder::LengthToMark() const
{
    int n = 0;
    for (int i = m_parsePos; i < m_end && m_buf[i] != Bmp::EndOfMessage; ++i)
        ++n;
    return n;
}
