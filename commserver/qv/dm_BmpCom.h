#pragma once
#include "uBmpPacket.h"
#include "uBmpReply.h"
#include "uBmpRequest.h"
#include "uBmpTrace.h"
#include "uServConnectionDefs.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class Exception;
class TdmComModem;

// The block-mode session with one QV station over the port of a modem and port layer: opens
// and closes the session, sends one packet at a time and waits for its reply, resends lost and
// bad replies up to the attempt limit of the baud class, keeps an idle session alive with swaps,
// and writes the byte trace. All on the main thread: the waits pump the event loop.
class TdmBmpCom : public QObject {
    Q_OBJECT
public:
    // Request kinds (the kind of the packet in flight).
    enum Kind { kSwap = 0, kClose = 1, kReadClock = 2, kSetClock = 3, kSendConfig = 4, kGetConfig = 5, kPollData = 7,
                kDataNotify = 8, kCollect = 9, kKeystrokes = 11, kSendMemory = 12, kGetMemory = 13 };
    static constexpr int ResponseCapacity = 10000, SendCapacity = 10000, PacketDataCapacity = 251, StatusTextCapacity = 252;
    static constexpr int SwapIntervalMs = 16000;

    explicit TdmBmpCom(TdmComModem &modem, QObject *owner = nullptr); // dmBmpComCreate
    ~TdmBmpCom() override;                                           // dmBmpComDestroy

    void Connect(quint8 portNumber, quint16 baud, bool modemLink, quint16 stationAddress, quint16 securityWord);
    void Disconnect();
    void ClosePort();
    void Trace(const QString &fileName);
    void WaitForGreenLight();
    void WaitForState(int doneCode);
    void SetAbort(bool value);
    int CurrentStatus() const;
    void SetStatus(int code);
    void SetErrorText(const QString &text);
    void SetConnectState(quint8 value);
    void SetPollState(quint8 value);
    void SetWinsockEvents();
    void ClearWinsockEvents();

    // Requests (first: a new request; retry: the same packet again).
    void SetClockValue(const QDateTime &value);
    void GetClock(bool first, bool retry);
    void SetClock(bool first, bool retry);
    void SendConfig(bool first, bool retry);
    void GetTable_Config(int kind, quint8 argument, bool first, bool retry);
    void DataAdvise(quint8 argument, bool first, bool retry);
    void HoleCollect(bool first, bool retry);
    void SendMemoryImage(quint32 address, const QByteArray &bytes);
    void GetMemoryImage(quint32 address, quint16 length);

    // Session state.
    quint8 ConnectState = 0; // 0 closed, 1 released, 2 closing, 3 failed or lost, 4 opening, 5 open
    quint8 PollState = 0;
    QString ErrorText;
    QStringList StatusList;
    quint8 BaudClass = 1;
    int PacketTimeoutTicks = 39;
    int MaxAttempts = 7;
    int ResponseCode = 10;
    qint64 ClockValue = 0;
    // Sent before the opening delimiters when the station called in.
    QByteArray CallerIdentifier;

    // Buffers shared with the station module.
    QByteArray ResponseData;
    qint32 ResponseLength = 0;
    QByteArray SendData; // SendDataLast = size - 1
    TBmpRequest *CurrentRequest = nullptr;
    QByteArray StatusText;

    std::function<void(TdmBmpCom &)> OnConnectState, OnStatus, OnPollState, OnAbortCleared;
    std::function<void(TdmBmpCom &, const QString &source, TStatusType type, const QString &text, const QString &proc)> OnMessage;
    std::function<void(TClientConnectStatus)> OnHeartbeat;

    // For the tests and the trace.
    int PacketNumber() const { return m_packetNumber; }
    int TransactionNumber() const { return m_transaction; }
    int AttemptCounter() const { return m_attempt; }
    bool Idle() const { return m_idle; }
    bool SwapTimerActive() const { return m_swapTimer.isActive(); }
    int FragmentNumber() const { return m_fragment; }

private:
    friend class TBmpRequestRunner;
    // Packet building.
    void SendHead(quint8 type);
    void SendTail();
    void SendDataByte(quint8 b) { m_tx.SendByte(b, false, true); }
    void SendEndOfMessage() { m_tx.SendByte(Bmp::EndOfMessage, true, true); }
    void SendWord(quint16 w);
    void SendLong(quint32 v);
    void SendByteNow(quint8 b);
    void BmpSwap(int kind, bool retry);
    void RetryPacket();
    void beginRequest(int kind, int runningStatus, bool first, bool retry);
    void headerPacket(quint8 priority, quint8 type);
    void continuationPacket();
    // Receiving.
    void ComPortTriggerAvail();
    void ComPortTriggerTimer();
    void ComPortTriggerModemStatus();
    void lostConnection();
    void WinsockConnect() { m_socketConnected = true; }
    void WinsockError(int code);
    void processInput();
    void replyComplete();
    void DispatchPacket();
    void runHandler(int messageType);
    bool readInto(QByteArray &dest, int capacity, int &count);
    // Handlers of the message types and the final checks.
    void ClockHandler();
    void GetTable_ConfigHandler();
    void SendConfigHandler();
    void DataAdviseHandler();
    void CollectHandler();
    void MemoryHandler();
    void StatusHandler();
    void TransactionFinal();
    void readIntoOverflow(int capacity);
    void sendGetMemoryHeader();
    void sendSendMemoryHeader();
    void nextPacket() { resend(false); }
    void resend(bool retry);
    void finalCheck();
    // Reports.
    void ReportMessage(const QString &proc, const QString &text, int statusCode, TStatusType type);
    void AnnotateException(Exception &e, const QString &proc, const QString &context);
    void logError(const QString &proc, const QString &context, const Exception *e);
    void traceClientPacket();
    void traceServerMessage();
    void traceBlock(const QByteArray &bytes, const QByteArray &secret, TBmpDirection d);
    void resetSession();
    void DisconnectFinal();
    void pumpOnce();
    bool clientAbort() const;
    void heartbeat();
    QString kindName() const;

    TdmComModem &m_modem;
    TBmpTransmitter m_tx;
    TBmpReplyDecoder m_rx;
    TBmpTrace m_trace;
    QTimer m_swapTimer, m_replyTimer;
    QElapsedTimer m_heartbeat;
    QByteArray m_input;
    std::function<void()> m_prevData, m_prevSocketConnected;
    std::function<void(int)> m_prevSocketError;
    bool m_hooked = false, m_socketHooked = false;

    bool m_idle = true, m_awaiting = false, m_connected = false, m_modemLink = false, m_abort = false;
    bool m_socketConnected = false, m_socketFailed = false, m_processing = false;
    quint16 m_stationAddress = 0, m_security = 0;
    quint8 m_portNumber = 1;
    int m_baud = 9600;
    int m_attempt = 0, m_packetNumber = 255, m_transaction = 100, m_lastTypeSent = 255, m_currentKind = 0;
    int m_lastCompleted = 100;
    quint8 m_priority = 0x70, m_lastFlags = 0;
    bool m_endAppSent = false, m_endAppReceived = false;
    // Per request.
    bool m_firstPacket = false, m_moreFragments = false;
    int m_fragment = 0, m_configKind = 5;
    quint8 m_configArg = 0, m_pollArg = 3;
    quint32 m_memAddress = 0;
    quint16 m_memLength = 0;
    QByteArray m_packetData;
    int m_sendPos = 0, m_bytesLeft = 0, m_inFragment = 0;
    int m_snapPos = 0, m_snapLeft = 0, m_snapInFragment = 0;
    bool m_inFlight = false;
    bool m_statusPrevKindOne = false;
};
