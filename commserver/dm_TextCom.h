#pragma once
#include "dm_ComModem.h"
#include <QDateTime>
#include <functional>

// The text command transport: opens serial and TCP links, frames commands and collects replies
// until the end character or a silence longer than the packet time-out. One send at a time: a
// send that starts while another waits is refused.
class TdmTextCom : public TdmComModem {
    Q_OBJECT
public:
    explicit TdmTextCom(QObject *owner = nullptr);
    ~TdmTextCom() override;
    QString UnitName() const override { return QStringLiteral("dm_TextCom"); }

    bool Waiting = false;
    bool Connected = false;
    QByteArray ReplyBuffer;
    QByteArray ReplyTerminator;
    QByteArray CommandPrefix, ZtCommandPrefix;
    // Closes a console command: the consoles act on a command at its CR.
    QByteArray ZtCommandSuffix;
    bool DropNulls = false;
    int PacketTicks = 0;
    QDateTime LastHeartbeat;
    std::function<void(TClientConnectStatus)> OnConnectStatus;
    std::function<void(const QByteArray &)> OnDirectReturn, OnDirectZtReturn;

    bool OpenPort(int comNumber, int baud);
    bool ClosePort();
    void Connect(const QByteArray &phoneNumber, int comNumber, int baud);
    void Disconnect();
    void SendCommand(const QByteArray &command, QByteArray &reply);
    // SOH and the command, then `ZtCommandSuffix` unless `bare` (a station that takes the command
    // as SOH and the command with no end character).
    void SendZtCommand(const QByteArray &command, bool dropNulls, QByteArray &reply, bool bare = false);
    void SendLQTCommand(const QByteArray &command, QByteArray &reply);
    void SendRawCommand(const QByteArray &command, QByteArray &reply);
    void SendRawNoReply(const QByteArray &command);

protected:
    void DataAvailable() override;
    void ComPortTriggerModemStatus(bool dcd) override;
    void WinsockConnect() override { Connected = true; }
    void WinsockError(int code) override;

private:
    void refuseUnlessReady(const char *routine) const;
    // Puts the framed command and collects the reply; firstWaitTicks < 0: PacketTicks.
    void exchange(const QByteArray &framed, bool recomputeTicks, int firstWaitTicks, QByteArray &reply);
    static bool clientAbort();
    QTimer m_replyTimer;
    bool m_timedOut = false;
};
