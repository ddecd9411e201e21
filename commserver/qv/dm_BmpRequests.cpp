// The requests that ride on a block-mode session: clock, configuration and table definitions,
// configuration upload, poll data, archive records, memory images; their reply handlers, the
// status notifications and the final checks.
#include "dm_BmpCom.h"
#include "uExceptions.h"
#include "uQVClock.h"
#include "uStrings.h"

using uStrings::Fmt;

namespace {
// Most configuration bytes one fragment carries. 4000 bytes go out as fragments 0, 1 and 2 with
// 1950, 1950 and 100 bytes.
constexpr int kFragmentLimit = 1950;
// Most configuration bytes one packet carries, counted before escaping. A full fragment therefore
// needs at least 12 packets: 11 of 172 bytes and one of 58.
constexpr int kPacketDataLimit = 172;

// "%s" and "%d" of a response-code message.
QString codeMessage(const char *format, int code) { return Fmt(QString::fromLatin1(format), {code, Bmp::ResponseText(code)}); }
}

// Common start of every packet of a request. With first set it waits for the previous request and
// clears the reply state; without retry the packet gets a new number and a fresh attempt count. A
// retry keeps both, so it goes out as the same packet again.
void TdmBmpCom::beginRequest(int kind, int runningStatus, bool first, bool retry)
{
    m_swapTimer.stop();
    if (first) {
        // Has to come before SetStatus, which would drop an error from the top of the list before
        // WaitForGreenLight could report it.
        WaitForGreenLight();
        // Polls pass 0 and leave the status list alone; their progress shows in PollState.
        if (runningStatus > 0)
            SetStatus(runningStatus);
        if (!retry)
            m_transaction = Bmp::NextTransaction(m_transaction);
        m_currentKind = kind;
        m_lastFlags = 0;
        ResponseCode = 10;
        ResponseData.clear();
        ResponseLength = 0;
    }
    if (!retry) {
        m_attempt = 0;
        m_packetNumber = Bmp::NextPacketNumber(m_packetNumber);
    }
    m_idle = false;
}

void TdmBmpCom::headerPacket(quint8 priority, quint8 type)
{
    m_priority = priority;
    SendHead(type);
}

// Starts a packet without a header. Followed by SendTail alone it carries no request data and just
// moves the exchange on.
void TdmBmpCom::continuationPacket()
{
    m_tx.StartPacket();
}

// Ends a header packet's data: the mark, the control byte, a fresh escape state.
#define END_HEADER_DATA(control) \
    do { \
        SendEndOfMessage(); \
        m_tx.Control = (control); \
        m_rx.PendingEscape = false; \
    } while (0)

// Call it after Connect, which sets ClockValue to 0, and before SetClock, which sends the stored
// value and reads it again for a repeat.
void TdmBmpCom::SetClockValue(const QDateTime &value) { ClockValue = uQVClock::ClockValue(value); }

void TdmBmpCom::GetClock(bool first, bool retry)
{
    try {
        beginRequest(kReadClock, 6, first, retry);
        if (first)
            m_firstPacket = true;
        // m_firstPacket stays set until runHandler sees a reply, so a repeat before that sends the
        // whole header again and later packets are bare.
        if (m_firstPacket) {
            headerPacket(0x70, 3);
            SendWord(0);
            END_HEADER_DATA(0x34);
        } else {
            continuationPacket();
        }
        SendTail();
    } catch (Exception &e) {
        ErrorText = e.Message();
        AnnotateException(e, QStringLiteral("GetClock"), QStringLiteral("Error while reading clock!"));
        throw;
    }
}

void TdmBmpCom::SetClock(bool first, bool retry)
{
    try {
        beginRequest(kSetClock, 8, first, retry);
        if (first)
            m_firstPacket = true;
        if (m_firstPacket) {
            headerPacket(0x70, 3);
            SendWord(1000);
            for (char c : uQVClock::ClockBytes(ClockValue))
                SendDataByte(quint8(c));
            SendDataByte(0);
            END_HEADER_DATA(0x34);
        } else {
            continuationPacket();
        }
        SendTail();
    } catch (Exception &e) {
        ErrorText = e.Message();
        AnnotateException(e, QStringLiteral("SetClock"), QStringLiteral("Error while setting clock!"));
        throw;
    }
}

// Fetches a configuration or table definition fragment by fragment. Each fragment is asked for
// with its own header, and bare packets fetch the rest of it while the reply flags more data. The
// arguments are kept in members because resend() calls back with those.
void TdmBmpCom::GetTable_Config(int kind, quint8 argument, bool first, bool retry)
{
    try {
        beginRequest(kGetConfig, kind == 14 ? 24 : 12, first, retry);
        if (first) {
            m_configArg = argument;
            m_moreFragments = true;
            m_fragment = 0;
            m_configKind = kind;
        }
        if (m_moreFragments && !(m_lastFlags & Bmp::FlagMoreData)) {
            // Only a step forward moves to the next fragment; a repeat asks for the same number
            // again.
            if (!first && !retry)
                ++m_fragment;
            headerPacket(0xB0, quint8(m_configKind));
            if (m_configKind == 5)
                SendDataByte(m_configArg);
            SendWord(quint16(m_fragment));
            END_HEADER_DATA(retry ? 0x24 : 0x34);
            // Tells GetTable_ConfigHandler that the next reply opens with the three bytes in front
            // of the fragment's data.
            m_firstPacket = true;
        } else {
            continuationPacket();
            m_firstPacket = false;
        }
        SendTail();
    } catch (Exception &e) {
        ErrorText = e.Message();
        AnnotateException(e, QStringLiteral("GetTable_Config"), QStringLiteral("Error while getting configuration!"));
        throw;
    }
}

void TdmBmpCom::SendConfig(bool first, bool retry)
{
    try {
        // Checked before beginRequest, so a configuration that is too large leaves status,
        // transaction and packet numbers untouched.
        if (first && SendData.size() > SendCapacity)
            throw Exception(QStringLiteral("The configuration of %1 bytes does not fit the send buffer of %2 bytes!%s")
                                .arg(SendData.size()).arg(SendCapacity));
        beginRequest(kSendConfig, 10, first, retry);
        if (first) {
            // Stands in for a finished reply, so that the header condition below holds before
            // anything has been received. It must follow beginRequest, which sets m_lastFlags to
            // 0.
            m_rx.MessageComplete = true;
            m_fragment = 0;
            m_lastFlags = Bmp::FlagReady;
            m_inFlight = false;
            m_bytesLeft = int(SendData.size());
            m_sendPos = 0;
            ResponseCode = 10;
            m_moreFragments = m_bytesLeft > kFragmentLimit;
        }
        // A new fragment starts only when the previous reply is complete, bytes are left and the
        // station has not refused; code 10 here means no response code has arrived yet.
        if (m_rx.MessageComplete && !(m_lastFlags & Bmp::FlagMoreData) && m_bytesLeft > 0
            && (ResponseCode == 0 || ResponseCode == 10)) {
            if (!first && !retry)
                ++m_fragment;
            m_moreFragments = m_bytesLeft > kFragmentLimit;
            headerPacket(0xB0, 4);
            SendDataByte(0);
            // The fragment number goes high byte first, with the top bit set when more fragments
            // follow. Of 4000 bytes, fragment 1 is sent as 0x80 0x01 and the last, fragment 2, as
            // 0x00 0x02.
            SendDataByte(quint8(((m_fragment >> 8) & 0x7F) | (m_moreFragments ? 0x80 : 0)));
            SendDataByte(quint8(m_fragment));
            m_tx.Control = 0x34;
            m_rx.PendingEscape = false;
            m_firstPacket = true;
            m_inFragment = 0;
        } else {
            m_firstPacket = false;
            continuationPacket();
        }
        // Data goes out only if the last reply carried FlagReady and the fragment has room left;
        // otherwise the packet stays without data and the exchange goes on.
        if (m_bytesLeft > 0 && m_inFragment < kFragmentLimit && (m_lastFlags & Bmp::FlagReady)) {
            m_inFlight = true;
            // The packet is filled on working copies, which SendConfigHandler takes over once a
            // reply is in. If a packet that starts at byte 172 gets no reply, the repeat starts at
            // 172 again.
            m_snapLeft = m_bytesLeft;
            m_snapInFragment = m_inFragment;
            m_snapPos = m_sendPos;
            int inPacket = 0;
            // Room kept for the mark and the trailer with its escapes: the buffer is never outgrown.
            const int room = Bmp::TransmitBufferSize - 8;
            while (m_snapLeft > 0 && m_snapInFragment < kFragmentLimit && inPacket < kPacketDataLimit) {
                const auto b = quint8(SendData.at(m_snapPos));
                // A reserved byte takes two places in the buffer. When the next byte does not fit,
                // the packet ends early and the rest goes into the following one.
                if (m_tx.Buffer().size() + (Bmp::isReserved(b) ? 2 : 1) > room)
                    break;
                SendDataByte(b);
                ++m_snapPos;
                --m_snapLeft;
                ++m_snapInFragment;
                ++inPacket;
            }
            // The mark closes the fragment, not the packet: it is sent only with the last byte of
            // the data or of the 1950.
            if (m_snapLeft == 0 || m_snapInFragment >= kFragmentLimit)
                SendEndOfMessage();
        }
        SendTail();
    } catch (Exception &e) {
        ErrorText = e.Message();
        AnnotateException(e, QStringLiteral("SendConfig"), QStringLiteral("Error while sending configuration!"));
        throw;
    }
}

// Asks the station for poll data. No status code belongs to it: PollState holds the argument until
// finalCheck sets it back to 0.
void TdmBmpCom::DataAdvise(quint8 argument, bool first, bool retry)
{
    try {
        beginRequest(kPollData, 0, first, retry);
        if (first) {
            m_pollArg = argument;
            SetPollState(argument);
        }
        if (!(m_lastFlags & Bmp::FlagMoreData)) {
            headerPacket(0xB0, 7);
            END_HEADER_DATA(0x34);
        } else {
            continuationPacket();
        }
        SendTail();
    } catch (Exception &e) {
        ErrorText = e.Message();
        AnnotateException(e, QStringLiteral("DataAdvise"), QStringLiteral("Error while retrieving data!"));
        throw;
    }
}

void TdmBmpCom::HoleCollect(bool first, bool retry)
{
    try {
        beginRequest(kCollect, 16, first, retry);
        if (!(m_lastFlags & Bmp::FlagMoreData)) {
            headerPacket(0xB0, 9);
            SendDataByte(0x04);
            try {
                // CurrentRequest is read again whenever the header is repeated, so it has to stay
                // valid and unchanged until the request is over.
                if (!CurrentRequest)
                    throw Exception(QStringLiteral("No table request was built!"));
                SendWord(CurrentRequest->TableNumber);
                SendWord(CurrentRequest->TableSignature);
                SendLong(CurrentRequest->LastRecordNumber);
                for (const auto &f : CurrentRequest->Fields)
                    if (f->Selected)
                        SendWord(f->FieldNumber);
                // A zero word ends the list of field numbers; with no field selected it is the
                // only entry.
                SendWord(0);
            } catch (Exception &e) {
                // Annotated here and again below, so the final text names HoleCollect first, then
                // SendTableRequest, then the cause.
                AnnotateException(e, QStringLiteral("SendTableRequest"), QStringLiteral("Error while sending table request format!"));
                throw;
            }
            END_HEADER_DATA(0x34);
        } else {
            continuationPacket();
        }
        SendTail();
    } catch (Exception &e) {
        ErrorText = e.Message();
        AnnotateException(e, QStringLiteral("HoleCollect"), QStringLiteral("Error while retrieving data!"));
        throw;
    }
}

// Unlike the clock, configuration and poll requests this one waits for its own result and throws
// if it fails. SendData is shared with SendConfig and is read again for a repeat, so it must not
// change before the wait is over.
void TdmBmpCom::SendMemoryImage(quint32 address, const QByteArray &bytes)
{
    m_memAddress = address;
    m_memLength = quint16(bytes.size());
    SendData = bytes.left(SendCapacity);
    try {
        beginRequest(kSendMemory, 20, true, false);
        m_firstPacket = true;
        headerPacket(0x70, 12);
        SendLong(m_memAddress);
        SendWord(m_memLength);
        for (char c : SendData)
            SendDataByte(quint8(c));
        END_HEADER_DATA(0x34);
        SendTail();
    } catch (Exception &e) {
        // Without this the next WaitForGreenLight would find status 20 and a busy session, and
        // wait for a reply to a packet that never went out.
        m_idle = true;
        ErrorText = e.Message();
        AnnotateException(e, QStringLiteral("pSendMemoryImage"), QStringLiteral("Error while updating memory!"));
        throw;
    }
    WaitForState(21);
}

void TdmBmpCom::GetMemoryImage(quint32 address, quint16 length)
{
    m_memAddress = address;
    m_memLength = length;
    try {
        beginRequest(kGetMemory, 22, true, false);
        m_firstPacket = true;
        sendGetMemoryHeader();
    } catch (Exception &e) {
        ErrorText = e.Message();
        AnnotateException(e, QStringLiteral("pGetMemoryImage"), QStringLiteral("Error while reading memory!"));
        throw;
    }
    // The image is in ResponseData when this returns, with the response code as its first byte.
    WaitForState(23);
}

void TdmBmpCom::sendGetMemoryHeader()
{
    headerPacket(0x70, 13);
    SendLong(m_memAddress);
    SendWord(m_memLength);
    END_HEADER_DATA(0x34);
    SendTail();
}

void TdmBmpCom::sendSendMemoryHeader()
{
    headerPacket(0x70, 12);
    SendLong(m_memAddress);
    SendWord(m_memLength);
    for (char c : SendData)
        SendDataByte(quint8(c));
    END_HEADER_DATA(0x34);
    SendTail();
}

// Goes on with the request in flight, using the arguments kept from its first call. With retry the
// same packet goes out again; without it the request moves on under a new packet number. The
// status code passed along has no effect, as beginRequest sets it only for a first packet.
void TdmBmpCom::resend(bool retry)
{
    switch (m_currentKind) {
    case kReadClock: GetClock(false, retry); break;
    case kSetClock: SetClock(false, retry); break;
    case kSendConfig: SendConfig(false, retry); break;
    case kGetConfig: GetTable_Config(m_configKind, m_configArg, false, retry); break;
    case kPollData: DataAdvise(m_pollArg, false, retry); break;
    case kCollect: HoleCollect(false, retry); break;
    case kSendMemory:
    case kGetMemory:
        try {
            beginRequest(m_currentKind, 0, false, retry);
            if (m_currentKind == kSendMemory)
                sendSendMemoryHeader();
            else
                sendGetMemoryHeader();
        } catch (Exception &e) {
            ErrorText = e.Message();
            AnnotateException(e, m_currentKind == kSendMemory ? QStringLiteral("pSendMemoryImage") : QStringLiteral("pGetMemoryImage"),
                              m_currentKind == kSendMemory ? QStringLiteral("Error while updating memory!") : QStringLiteral("Error while reading memory!"));
            throw;
        }
        break;
    default:
        // Kinds no request of this system starts: a bare packet to fetch the rest.
        beginRequest(m_currentKind, 0, false, retry);
        continuationPacket();
        SendTail();
        break;
    }
}

// On false the request has already been ended with status 3, so the caller must return without
// sending or finishing anything.
bool TdmBmpCom::readInto(QByteArray &dest, int capacity, int &count)
{
    count = m_rx.ReadMessageData(dest, capacity);
    if (count >= 0)
        return true;
    // Refused, never written past the buffer: the request ends with an error.
    readIntoOverflow(capacity);
    return false;
}

// Routes a message by its type: notices and configuration traffic have their own handlers, the
// rest is collected in ResponseData until the reply is over.
void TdmBmpCom::runHandler(int type)
{
    int n = 0;
    switch (type) {
    case 1: StatusHandler(); return;
    case 4: SendConfigHandler(); return;
    case 5: case 14: GetTable_ConfigHandler(); return;
    default: break;
    }
    // Clock, poll data, archive records, memory images and the kinds without a caller.
    m_firstPacket = (m_currentKind == kSendMemory || m_currentKind == kGetMemory) ? m_firstPacket : false;
    if (!readInto(ResponseData, ResponseCapacity, n))
        return;
    const bool more = m_lastFlags & Bmp::FlagMoreData;
    // Both signs are needed, the end mark of the application and no more data flagged; otherwise
    // another packet goes out to continue.
    if (m_endAppReceived && !more)
        TransactionFinal();
    else
        nextPacket();
}

void TdmBmpCom::GetTable_ConfigHandler()
{
    int n = 0;
    if (m_firstPacket) {
        m_packetData.clear();
        if (!readInto(m_packetData, PacketDataCapacity, n))
            return;
        // Byte 0 is the response code, the top bit of byte 1 says that more fragments follow, and
        // the data begins at byte 3. For 0x00 0x80 0x00 and 100 more bytes, those 100 are appended
        // and the next fragment is requested.
        ResponseCode = m_packetData.isEmpty() ? 10 : quint8(m_packetData.at(0));
        if (ResponseCode != 0)
            m_moreFragments = false;
        else
            m_moreFragments = m_packetData.size() > 1 && (quint8(m_packetData.at(1)) & 0x80);
        if (m_packetData.size() > 3) {
            // This append does not go through readInto, so the limit is checked here. With 9900
            // bytes held, a reply of 103 bytes still fits and one of 104 is refused.
            if (ResponseData.size() + m_packetData.size() - 3 > ResponseCapacity) {
                readIntoOverflow(ResponseCapacity);
                return;
            }
            ResponseData.append(m_packetData.mid(3));
        }
    } else if (!readInto(ResponseData, ResponseCapacity, n)) {
        return;
    }
    if (m_moreFragments || (m_lastFlags & Bmp::FlagMoreData)) {
        nextPacket();
    } else if (m_endAppReceived) {
        TransactionFinal();
    } else {
        ReportMessage(QStringLiteral("GetTable_ConfigHandler"), QStringLiteral("The QV has requested to start the command over!"),
                      CurrentStatus(), stWarning);
        // The restart goes through WaitForGreenLight, which would otherwise wait from inside this
        // handler for the very request it is restarting. The new start clears ResponseData and
        // counts fragments from 0.
        m_idle = true;
        GetTable_Config(m_configKind, m_configArg, true, false);
    }
}

// Ends the request as TransactionFinal does, but with status 3 in place of the final check and
// without marking the transaction as completed. WaitForState then throws.
void TdmBmpCom::readIntoOverflow(int capacity)
{
    m_swapTimer.start();
    m_idle = true;
    m_lastTypeSent = 255;
    ReportMessage(QStringLiteral("ReadMessageData"),
                  QStringLiteral("The reply does not fit its buffer of %1 bytes!").arg(capacity), 3, stError);
}

void TdmBmpCom::SendConfigHandler()
{
    // A reply is in, so the position reached by the last packet becomes the real one. The flag
    // keeps a further reply from applying the same copies again.
    if (m_inFlight) {
        m_bytesLeft = m_snapLeft;
        m_inFragment = m_snapInFragment;
        m_sendPos = m_snapPos;
        m_inFlight = false;
    }
    m_firstPacket = false;
    m_packetData.clear();
    int n = 0;
    if (!readInto(m_packetData, PacketDataCapacity, n))
        return;
    if (m_rx.MessageComplete) {
        // The first code other than 0 or 10 sticks; later replies cannot turn a refusal into a
        // success.
        if ((ResponseCode == 0 || ResponseCode == 10) && !m_packetData.isEmpty())
            ResponseCode = quint8(m_packetData.at(0));
        // A refusal ends the upload at once, even with bytes left, while a good code ends it only
        // after the last byte.
        if (!(m_lastFlags & Bmp::FlagMoreData) && (m_bytesLeft == 0 || (ResponseCode != 0 && ResponseCode != 10))) {
            TransactionFinal();
            return;
        }
    }
    nextPacket();
}

void TdmBmpCom::StatusHandler()
{
    int n = 0;
    if (!readInto(StatusText, StatusTextCapacity, n)) {
        StatusText.clear();
        return;
    }
    if (m_rx.MessageComplete) {
        // The notice has been read to its end, so the decoder goes back to the kind of the request
        // it came in on.
        m_rx.MessageType = m_currentKind;
        QString text;
        enum { None, Letter, Digit, Other, Blank } prev = None;
        // Byte 0 is the class of the notice and the last byte is left out of the text. A space
        // goes in where letters and digits meet, or where either follows another sign: "Batt12V"
        // becomes "Batt 12 V".
        for (qsizetype i = 1; i + 1 < StatusText.size(); ++i) {
            const QChar c = QChar::fromLatin1(StatusText.at(i));
            const auto cls = c == QLatin1Char(' ') ? Blank : c.isDigit() ? Digit : c.isLetter() ? Letter : Other;
            if ((cls == Digit && (prev == Letter || prev == Other)) || (cls == Letter && (prev == Digit || prev == Other)))
                text += QLatin1Char(' ');
            text += c;
            prev = cls;
        }
        const int cls = StatusText.isEmpty() ? 0 : quint8(StatusText.at(0));
        StatusText.clear();
        const QString proc = QStringLiteral("StatusHandler");
        // Reporting with status 3 would replace the stored error text by this notice, so an error
        // is passed on as 2, which only notifies. Setting any other current status again leaves it
        // on top.
        const int keep = CurrentStatus() == 3 ? 2 : CurrentStatus();
        if (cls == 1) {
            ReportMessage(proc, Fmt(QStringLiteral("Status: '%s'"), {text}), keep, stNormal);
        } else if (cls == 2) {
            if (text.left(21).compare(QLatin1String("system number changed"), Qt::CaseInsensitive) == 0)
                ReportMessage(proc, text + QStringLiteral("\r\n\tThe configuration may have changed!\r\n\tYou may want to retrieve the configuration!"),
                              keep, stWarning);
            else
                ReportMessage(proc, text, keep, stWarning);
        } else if (cls == 3) {
            ReportMessage(proc, Fmt(QStringLiteral("Fault: '%s'"), {text}), keep, stError);
        } else {
            ReportMessage(proc, text, keep, stError);
        }
    }
    const bool more = m_lastFlags & Bmp::FlagMoreData;
    // With no more data to come the notice was the whole reply and the transaction ends. A request
    // that has received nothing else then finishes with code 10, which finalCheck reports as a
    // failure.
    if (!more && !m_rx.BytesRemain()) {
        TransactionFinal();
    } else if (more && !m_rx.BytesRemain()) {
        // Done by hand because nextPacket() could put configuration data or a complete memory
        // header into the packet, where only the rest of the reply is wanted. If bytes remain in
        // the decoder, nothing is sent.
        m_attempt = 0;
        m_packetNumber = Bmp::NextPacketNumber(m_packetNumber);
        m_firstPacket = false;
        continuationPacket();
        SendTail();
    }
}

void TdmBmpCom::TransactionFinal()
{
    m_swapTimer.start();
    m_lastCompleted = m_transaction;
    // The callbacks run from here still find m_idle false. A request started in one of them could
    // wait for an idle state that is set only after they return.
    finalCheck();
    m_idle = true;
    m_lastTypeSent = 255;
}

void TdmBmpCom::finalCheck()
{
    // An empty reply counts as code 10. The two configuration kinds use ResponseCode instead,
    // because their handlers take the code out and do not leave it in ResponseData.
    const int code = ResponseData.isEmpty() ? 10 : quint8(ResponseData.at(0));
    switch (m_currentKind) {
    case kReadClock:
    case kSetClock: {
        ResponseCode = code;
        const bool read = m_currentKind == kReadClock;
        // Code 4 counts as success for the clock requests too.
        if (code == 0 || code == 4)
            SetStatus(read ? 7 : 9);
        else
            ReportMessage(read ? QStringLiteral("GetClock") : QStringLiteral("SetClock"),
                          codeMessage(read ? "Couldn't read clock due to response code (%d): '%s'" : "Couldn't set clock due to response code (%d): '%s'", code),
                          3, stError);
        break;
    }
    case kGetConfig:
        if (m_configKind == 14) {
            // The closing zero byte is not counted: 120 bytes give length 120 and a buffer of 121.
            // For a configuration the length is one less than the size, so 120 bytes give 119 and
            // an empty reply gives -1.
            ResponseLength = qint32(ResponseData.size());
            ResponseData.append('\0');
        } else {
            ResponseLength = qint32(ResponseData.size()) - 1;
        }
        if (ResponseCode == 0)
            SetStatus(m_configKind == 14 ? 25 : 13);
        else
            ReportMessage(QStringLiteral("GetTable_ConfigFinal"),
                          codeMessage(m_configKind == 14 ? "Couldn't get table definitions due to response code (%d): '%s'"
                                                         : "Couldn't get configuration due to response code (%d): '%s'", ResponseCode),
                          3, stError);
        break;
    case kSendConfig:
        if (ResponseCode == 0)
            SetStatus(11);
        else
            ReportMessage(QStringLiteral("SendConfig"), codeMessage("Couldn't send configuration due to response code (%d): '%s'", ResponseCode), 3, stError);
        break;
    case kPollData:
        ResponseCode = code;
        SetPollState(0);
        if (code == 0 || code == 6) {
            // This is the step Connect waits for. Later polls on an open session leave the state
            // alone.
            if (ConnectState == 4)
                SetConnectState(5);
        } else {
            ReportMessage(QStringLiteral("DataAdviseFinal"), Fmt(QStringLiteral("%s (Code: %d)"), {Bmp::ResponseText(code), code}), 3, stError);
        }
        break;
    case kCollect:
        ResponseCode = code;
        if (code == 0) {
            // A reply of one or two bytes holds no records and gives length 0. Otherwise the
            // length includes the response code in byte 0.
            ResponseLength = ResponseData.size() <= 2 ? 0 : qint32(ResponseData.size());
            SetStatus(17);
        } else {
            ReportMessage(QStringLiteral("HoleCollect"), codeMessage("Data collection failed due to response code (%d): '%s'", code), 3, stError);
        }
        break;
    case kSendMemory:
    case kGetMemory: {
        ResponseCode = code;
        const bool send = m_currentKind == kSendMemory;
        if (code == 0)
            SetStatus(send ? 21 : 23);
        else
            ReportMessage(send ? QStringLiteral("pSendMemoryImage") : QStringLiteral("pGetMemoryImage"),
                          codeMessage(send ? "Couldn't send memory image due to response code (%d): '%s'" : "Couldn't read memory image due to response code (%d): '%s'", code),
                          3, stError);
        break;
    }
    default:
        break;
    }
}
