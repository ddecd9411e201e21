// The packets of a block-mode session: building and sending, receiving and dispatching, resends.
#include "dm_BmpCom.h"
#include "dm_ComModem.h"
#include "uExceptions.h"
#include "uStrings.h"
#include <QCoreApplication>
#include <QElapsedTimer>

using uStrings::Fmt;

// A byte equal to EndOfMessage sets the end-of-application flag for its direction; with a
// direction such as Garbage both flags stay as they are. The secret mask may be empty or shorter
// than the block, and bytes past its end are traced as not secret.
void TdmBmpCom::traceBlock(const QByteArray &bytes, const QByteArray &secret, TBmpDirection d)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = quint8(bytes.at(i));
        if (b == Bmp::EndOfMessage) {
            if (d == TBmpDirection::Transmit)
                m_endAppSent = true;
            else if (d == TBmpDirection::Receive)
                m_endAppReceived = true;
        }
        m_trace.Byte(b, d, i < secret.size() && secret.at(i));
    }
}

// Writes straight to the port, bypassing the packet buffer in m_tx, because BmpSwap has to pause
// between its leading delimiters. A port exception is logged here and goes no further, so the
// caller carries on.
void TdmBmpCom::SendByteNow(quint8 b)
{
    try {
        m_modem.ComPort.put(QByteArray(1, char(b)));
    } catch (Exception &e) {
        logError(QStringLiteral("SendByteNow"), QStringLiteral("Error while sending character to serial port!"), &e);
    }
    traceBlock(QByteArray(1, char(b)), {}, TBmpDirection::Transmit);
}

// High byte first: 0x1234 is passed on as 0x12, then 0x34.
void TdmBmpCom::SendWord(quint16 w)
{
    SendDataByte(quint8(w >> 8));
    SendDataByte(quint8(w));
}

// High word first, so with SendWord the value 0x00012345 becomes 00 01 23 45.
void TdmBmpCom::SendLong(quint32 v)
{
    SendWord(quint16(v >> 16));
    SendWord(quint16(v));
}

// Begins a typed packet and resets the per-packet state. The port sees the packet when SendTail
// writes the buffer of m_tx, so the order must be SendHead, then the data, then SendTail.
void TdmBmpCom::SendHead(quint8 type)
{
    try {
        m_lastTypeSent = type;
        m_idle = false;
        m_endAppSent = m_endAppReceived = false;
        ResponseCode = 10;
        // The transaction number is sent as 12 bits: its top four share a byte with the priority
        // and the low eight follow separately. With m_priority 0x80 and transaction 0x3A5 the two
        // bytes are 0x83 and 0xA5.
        m_priority = quint8((m_priority & 0xF0) | ((m_transaction >> 8) & 0x0F));
        m_tx.SendByte(Bmp::Delimiter, true, false);
        SendDataByte(type);
        SendWord(m_stationAddress);
        SendWord(Bmp::OwnAddress);
        SendDataByte(m_priority);
        SendDataByte(quint8(m_transaction));
        m_tx.SendByte(quint8(m_security >> 8), false, true, true);
        m_tx.SendByte(quint8(m_security), false, true, true);
    } catch (Exception &e) {
        throw Exception(QStringLiteral("Packet header couldn't be sent!\r") + e.Message());
    }
}

// Closes the packet, writes it in one piece and opens the wait for the reply. Typed packets and
// the swap and close packets of BmpSwap both end here.
void TdmBmpCom::SendTail()
{
    try {
        m_tx.SendTrailer(quint8(m_packetNumber), Bmp::OwnBufferSize);
    } catch (Exception &e) {
        throw Exception(QStringLiteral("Packet trailer couldn't be sent!\r") + e.Message());
    }
    // Bytes left from an earlier reply must be gone before the station can answer, or they would
    // be joined to the new reply.
    m_rx.ClearReceive();
    try {
        m_modem.ComPort.put(m_tx.Buffer());
    } catch (Exception &e) {
        logError(QStringLiteral("SendTail"), QStringLiteral("Error while sending block to serial port!"), &e);
    }
    // Must come before traceClientPacket, which prints the m_endAppSent flag that traceBlock sets.
    traceBlock(m_tx.Buffer(), m_tx.SecretMask(), TBmpDirection::Transmit);
    traceClientPacket();
    // While this is false, processInput throws incoming bytes away, so it has to be set before
    // control returns to the event loop.
    m_awaiting = true;
    m_replyTimer.start(dm_ComModem::TicksToMs(PacketTimeoutTicks));
}

QString TdmBmpCom::kindName() const
{
    if (m_currentKind == kReadClock)
        return Bmp::PacketTypeName(2);
    if (m_lastTypeSent == 255)
        return Bmp::PacketTypeName(0); // swap and close packets carry no type
    return Bmp::PacketTypeName(m_lastTypeSent);
}

void TdmBmpCom::traceClientPacket()
{
    if (!m_trace.IsOpen())
        return;
    m_trace.Line(QStringLiteral("  Client Packet #%1 -").arg(m_packetNumber));
    if (m_currentKind > 1)
        m_trace.Line(QStringLiteral("Transaction #%1 -").arg(m_transaction));
    if (m_currentKind == kSendConfig || m_currentKind == kGetConfig)
        m_trace.Line(m_moreFragments ? QStringLiteral("Fragment #%1 -").arg(m_fragment) : QStringLiteral("Fragment #%1 (Last) -").arg(m_fragment));
    // m_attempt is 0 for the first transmission, which gets no label; the first retry has
    // m_attempt 1 and prints as attempt 2.
    if (m_attempt > 0)
        m_trace.Line(QStringLiteral("(Attempt #%1) -").arg(m_attempt + 1));
    m_trace.Line(kindName());
    if (m_endAppSent)
        m_trace.Line(QStringLiteral("    End Of Application"));
    const quint8 c = m_tx.Control;
    if (c & Bmp::CtlReset)
        m_trace.Line(QStringLiteral("    Reset Session"));
    if (c & Bmp::CtlClose)
        m_trace.Line(QStringLiteral("    Close Session"));
    if (c & Bmp::CtlBufferSize)
        m_trace.Line(QStringLiteral("    Buffer Size=%1").arg(int(Bmp::OwnBufferSize) * 4));
    m_trace.Line(QString());
    m_trace.EndDescription();
}

// Describes the message that the decoder currently stands on. DispatchPacket calls it once per
// message, so a reply holding several messages gives several descriptions.
void TdmBmpCom::traceServerMessage()
{
    if (!m_trace.IsOpen())
        return;
    const bool header = m_rx.HeaderRecognised;
    const int type = m_rx.MessageType;
    m_trace.Line(QStringLiteral("  Server Packet #%1 -").arg(m_rx.ReceivedPacketNumber));
    if (m_currentKind > 1)
        m_trace.Line(QStringLiteral("Transaction #%1 -").arg(m_rx.StationTransaction));
    if (type == 4 || type == 5 || type == 14)
        m_trace.Line(m_moreFragments ? QStringLiteral("Fragment #%1 -").arg(m_fragment) : QStringLiteral("Fragment #%1 (Last) -").arg(m_fragment));
    m_trace.Line(header ? Bmp::PacketTypeName(type) : QString());
    if (m_rx.BytesRemain())
        m_trace.Line(QStringLiteral("  Start=%1, Length=%2").arg(m_rx.ParsePos()).arg(m_rx.LengthToMark()));
    if (header) {
        static const char *priorities[] = {"    Extra High Priority", "    High Priority", "    Normal Priority", "    Low Priority"};
        // The top two bits of the priority byte pick the text: 0x90 >> 6 is 2, "Normal Priority",
        // and its 0x10 bit adds the "Expect More Packets Soon" line.
        m_trace.Line(QLatin1String(priorities[m_rx.ReceivedPriority >> 6]));
        if (m_rx.ReceivedPriority & 0x10)
            m_trace.Line(QStringLiteral("    Expect More Packets Soon"));
    }
    if (m_rx.AreaEndsWithMark())
        m_trace.Line(QStringLiteral("    End Of Application"));
    if (m_rx.Flags & Bmp::FlagReady)
        m_trace.Line(QStringLiteral("    Ready For Another Command"));
    if (m_rx.Flags & Bmp::FlagMoreData)
        m_trace.Line(QStringLiteral("    More Data Exists"));
    if (m_rx.Flags & Bmp::FlagBufferSize)
        m_trace.Line(QStringLiteral("    Buffer Size=%1").arg(int(m_rx.StationBufferSize) * 4));
    m_trace.Line(QString());
    m_trace.EndDescription();
}

// Sends a packet without type or data: a swap, or a close when kind is kClose. A retry keeps the
// attempt count, since resetting it would stop RetryPacket from ever reaching MaxAttempts. It also
// keeps the packet number, which replyComplete compares with the reply.
void TdmBmpCom::BmpSwap(int kind, bool retry)
{
    try {
        m_swapTimer.stop();
        m_idle = false;
        m_currentKind = kind;
        if (!retry) {
            m_attempt = 0;
            m_packetNumber = Bmp::NextPacketNumber(m_packetNumber);
        }
        m_tx.StartPacket();
        // Sends BaudClass single delimiters ahead of the packet, each followed by a pause of one
        // tick. With BaudClass 0 the packet goes out at once.
        for (int i = 0; i < BaudClass; ++i) {
            SendByteNow(Bmp::Delimiter);
            QElapsedTimer t;
            t.start();
            const int ms = dm_ComModem::TicksToMs(1);
            QTimer tick;
            // WaitForMoreEvents blocks until an event arrives, so this timer wakes the loop about
            // every 10 ms to check the elapsed time. On a quiet line the wait might otherwise not
            // end.
            tick.start(10);
            while (t.elapsed() < ms)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        if (kind == kClose) {
            SetConnectState(2);
            // The close control byte differs from the swap one only in bit 0x08.
            m_tx.Control = 0x3C;
        } else {
            m_tx.Control = 0x34;
        }
        SendTail();
    } catch (Exception &e) {
        AnnotateException(e, QStringLiteral("BmpSwap"), QStringLiteral("Couldn't send swap packet!"));
        throw;
    }
}

// Collects what the port has and runs the decoder, guarded against re-entry.
void TdmBmpCom::ComPortTriggerAvail()
{
    m_input += m_modem.ComPort.readAll();
    // A handler can run the event loop, as BmpSwap does, and land here again. The nested call just
    // appends its bytes; the outer processInput checks m_input again and takes them in order.
    if (m_processing)
        return;
    m_processing = true;
    try {
        processInput();
    } catch (Exception &e) {
        // Nothing may escape into the event loop; a wait must still end.
        m_input.clear();
        ReportMessage(QStringLiteral("ComPortTriggerAvail"), e.Message(), 3, stError);
    }
    m_processing = false;
}

// Feeds the input to the decoder byte by byte while a reply is awaited. Bytes after a complete
// reply go to the next reply if a handler has already sent a new packet; otherwise they are
// dropped.
void TdmBmpCom::processInput()
{
    while (!m_input.isEmpty()) {
        if (!m_awaiting) {
            if (m_connected)
                traceBlock(m_input, {}, TBmpDirection::Garbage);
            m_input.clear();
            return;
        }
        // Restarted whenever a batch of input is taken up, so the timeout measures silence on the
        // line and not the length of the whole reply.
        m_replyTimer.start(dm_ComModem::TicksToMs(PacketTimeoutTicks));
        while (!m_input.isEmpty() && m_awaiting) {
            const auto b = quint8(m_input.at(0));
            m_input.remove(0, 1);
            traceBlock(QByteArray(1, char(b)), {}, TBmpDirection::Receive);
            const TBmpReplyDecoder::Assembly a = m_rx.AddByte(b);
            if (a == TBmpReplyDecoder::Assembly::Complete) {
                // The wait is closed before replyComplete because that call may send the next
                // packet, and SendTail then sets the flag and starts the timer again. Doing this
                // afterwards would cancel the new wait.
                m_awaiting = false;
                m_replyTimer.stop();
                replyComplete();
            } else if (a == TBmpReplyDecoder::Assembly::Overrun) {
                ReportMessage(QStringLiteral("EndOfPacket"), QStringLiteral("Noise on line is excessive...resetting buffer!"),
                              CurrentStatus(), stWarning);
            }
        }
    }
}

// Only a valid reply with the expected packet number is dispatched. A wrong number or a bad
// signature is traced and counts as a failed attempt.
void TdmBmpCom::replyComplete()
{
    const TBmpReplyDecoder::Validity v = m_rx.Validate(m_packetNumber);
    if (v == TBmpReplyDecoder::Validity::Good) {
        DispatchPacket();
        return;
    }
    m_trace.Flush();
    if (v == TBmpReplyDecoder::Validity::WrongPacketNumber) {
        m_trace.Line(QChar(0x86) + QStringLiteral("Expected packet #%1 but received packet #%2").arg(m_packetNumber).arg(m_rx.ReceivedPacketNumber));
        m_trace.Line(QString());
    } else {
        m_trace.Line(QChar(0x86) + Fmt(QStringLiteral("Invalid packet signature!...expected %.2x%.2x...calculated %.2x%.2x"),
                                       {m_rx.ReceivedSig[0], m_rx.ReceivedSig[1], m_rx.CalculatedSig >> 8, m_rx.CalculatedSig & 0xFF}));
        m_trace.Line(QString());
        ReportMessage(QStringLiteral("GoodPacket"), QStringLiteral("Noise on line...trying again!"), CurrentStatus(), stWarning);
    }
    RetryPacket();
}

// Handles a reply that did not arrive in time. A timeout arriving after the reply was completed
// finds m_awaiting false and does nothing.
void TdmBmpCom::ComPortTriggerTimer()
{
    if (!m_awaiting)
        return;
    try {
        // A partial reply is discarded and reported; complete silence goes to the retry without a
        // warning.
        if (m_rx.ReceiveLength() > 0) {
            m_rx.ClearReceive();
            ReportMessage(QStringLiteral("ComPortTriggerTimer"),
                          QStringLiteral("Incomplete response!\r\n  1) Make sure you have connected to an QV.\r\n  2) Try a lower baud rate!"),
                          CurrentStatus(), stWarning);
        }
        RetryPacket();
    } catch (Exception &e) {
        ReportMessage(QStringLiteral("ComPortTriggerTimer"), e.Message(), 3, stError);
    }
}

// Counts a failed attempt, then either repeats the current exchange or gives up and sets connect
// state 3.
void TdmBmpCom::RetryPacket()
{
    try {
        ++m_attempt;
        // The first transmission counts as an attempt: with MaxAttempts 3, the first two failures
        // lead to a retry and the third ends the session.
        if (MaxAttempts > m_attempt) {
            if (m_currentKind != kClose)
                m_trace.SetRetry();
            try {
                switch (m_currentKind) {
                case kSwap: BmpSwap(kSwap, true); break;
                // An unanswered close is not repeated; it sets the same state as an answered one
                // in DispatchPacket.
                case kClose: SetConnectState(1); break;
                default: resend(true); break;
                }
            } catch (Exception &e) {
                // Below connect state 2 a failed resend is passed to the outer handler, which
                // stores ErrorText and rethrows; from 2 upwards it is reported here.
                if (ConnectState < 2)
                    throw;
                ReportMessage(QStringLiteral("RetryPacket"), QStringLiteral("Timed out waiting for response!\r") + e.Message(),
                              CurrentStatus(), stError);
            }
            return;
        }
        m_swapTimer.stop();
        QString text;
        switch (m_currentKind) {
        case kSwap: text = QStringLiteral("Attempted to initialize connection %d times...Disconnecting!"); break;
        case kReadClock: text = QStringLiteral("Attempted to read clock on QV %d times...Disconnecting!"); break;
        case kSetClock: text = QStringLiteral("Attempted to set clock on QV %d times...Disconnecting!"); break;
        case kSendConfig: text = QStringLiteral("Attempted to send configuration to QV %d times...Disconnecting!"); break;
        case kGetConfig:
            text = m_configKind == 14 ? QStringLiteral("Attempted to get table definitions %d times...Disconnecting!")
                                      : QStringLiteral("Attempted to get configuration %d times...Disconnecting!");
            break;
        case kPollData: text = QStringLiteral("Attempted to start/stop polling data %d times...Disconnecting!"); break;
        case kDataNotify: text = QStringLiteral("Attempted to retrieve polled data %d times...Disconnecting!"); break;
        case kCollect: text = QStringLiteral("Attempted to collect archive data %d times...Disconnecting!"); break;
        case kKeystrokes: text = QStringLiteral("Attempted to send keystrokes %d times...Disconnecting!"); break;
        default: break;
        }
        if (!text.isEmpty())
            ReportMessage(QStringLiteral("RetryPacket"), Fmt(text, {MaxAttempts}), 3, stError);
        SetConnectState(3);
    } catch (Exception &e) {
        ErrorText = e.Message();
        AnnotateException(e, QStringLiteral("RetryPacket"), QStringLiteral("Reached maximum retries!"));
        throw;
    }
}

// Acts on a validated reply. Swap and close replies are finished here, while others may carry
// several messages, which are parsed and handled in turn.
void TdmBmpCom::DispatchPacket()
{
    m_lastFlags = m_rx.Flags;
    if (m_currentKind == kSwap) {
        traceServerMessage();
        m_idle = true;
        if (ConnectState == 4)
            DataAdvise(3, true, false);
        else
            m_swapTimer.start();
        return;
    }
    if (m_currentKind == kClose) {
        traceServerMessage();
        SetConnectState(1);
        return;
    }
    if (m_rx.BytesRemain())
        SetStatus(2);
    // The test comes last so that a reply without data still reaches its handler once.
    do {
        const int before = m_rx.ParsePos();
        // When no header is recognised, the message is treated as the answer to the current kind
        // of request, unless the decoder has set type 1, which is kept.
        if (!m_rx.ParseHeader(m_currentKind, m_lastTypeSent, m_stationAddress) && m_rx.MessageType != 1)
            m_rx.MessageType = m_currentKind;
        traceServerMessage();
        runHandler(m_rx.MessageType);
        if (m_rx.ParsePos() == before && m_rx.BytesRemain())
            break; // a handler that read nothing must not spin
    } while (m_rx.BytesRemain());
}
