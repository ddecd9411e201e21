/*
 * Builds one client packet in memory. StartPacket resets the state, SendByte signs and escapes the
 * content, and SendTrailer closes the packet. Control bits have to be set after StartPacket, which
 * puts Control back to CtlAlways.
 */
#include "uBmpPacket.h"
#include "uExceptions.h"

void TBmpTransmitter::StartPacket()
{
    m_signature = Bmp::SignatureSeed;
    m_buffer.clear();
    m_secret.clear();
    Control = Bmp::CtlAlways;
    append(Bmp::Delimiter, false);
}

void TBmpTransmitter::append(quint8 b, bool secret)
{
    if (m_buffer.size() >= Bmp::TransmitBufferSize)
        throw Exception(QStringLiteral("The packet does not fit the transmit buffer of %1 bytes!").arg(Bmp::TransmitBufferSize));
    m_buffer.append(char(b));
    m_secret.append(char(secret ? 1 : 0));
}

void TBmpTransmitter::SendByte(quint8 value, bool raw, bool sign, bool secret)
{
    // A raw delimiter begins a new packet and drops the old content, so SendTrailer writes its
    // closing delimiter through append.
    if (raw && value == Bmp::Delimiter) {
        StartPacket();
        return;
    }
    // Signed before escaping: 0xBB counts as BB but is sent as BC DB.
    if (sign)
        m_signature = Bmp::AddByte(m_signature, value);
    if (raw || !Bmp::isReserved(value)) {
        append(value, secret);
    } else {
        append(Bmp::Escape, secret);
        append(quint8(value + 0x20), secret);
    }
}

void TBmpTransmitter::SendTrailer(quint8 packetNumber, quint8 ownBufferSize)
{
    if (Control & Bmp::CtlBufferSize)
        SendByte(ownBufferSize, false, true);
    SendByte(quint8(packetNumber | Control), false, true);
    // Taken after the size and control bytes, because the signature covers both.
    const quint16 f = Bmp::Final(m_signature);
    SendByte(quint8(f >> 8), false, false);
    SendByte(quint8(f), false, false);
    append(Bmp::Delimiter, false);
}
