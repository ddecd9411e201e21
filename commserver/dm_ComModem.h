#pragma once
#include "uComPortDevice.h"
#include "uDeviceSetup.h"
#include "uServConnectionDefs.h"
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QVariantList>
#include <functional>

class Exception;

enum TModemStatus : quint8 {
    msModemOK = 0, msModemConnect, msModemBusy, msModemVoice, msModemNoCarrier, msModemNoDialTone, msModemError,
    msGotLineSpeed, msGotErrCorrection, msGotDataCompression, msCmdTimeout, msDialTimeout, msAnswerTimeout,
    msDialCount, msAnswerCount, msModemRing, msModemIsConnected, msConnectFailed, msCommandProcessed
};

namespace dm_ComModem {
QString ModemStatusName(TModemStatus s); // "msModemBusy"
// Seconds to port timer ticks (1/18.2 s) and ticks to milliseconds.
inline int SecsToTicks(int seconds) { return seconds * 1675 / 92; }
inline int TicksToMs(int ticks) { return int(qint64(ticks) * 92 * 1000 / 1675); }
// Forwarders to the current com module; without one they log (the step counters do nothing).
void AddStatus(const QString &text, TStatusType type);
void AddStatusFmt(const QString &format, const QVariantList &args, TStatusType type);
void SetTaskStatus(TTaskStatus status);
void SetConnectStatus(TConnectStatus status);
void IncTaskStepNo();
void SetTaskStepCount(int count);
}

// The modem component: our own AT engine over the port (set-up commands, dial, answer, hang-up by
// DTR, response words). Implements the module set-up's modem side.
struct TModemSettings : IModemSetup {
    QByteArray InitCmd = "ATZ^M";
    QByteArray DialCmd = "ATDT", DialTerminator = "^M", AnswerCmd = "ATA^M";
    QByteArray ConfigCmd = "AT&FE0F1^M|ATB1L0M3V1X4^M|AT&A0&B1&C1&D2&H1&M0&N6^M";
    int DialTimeout = 40;
    int CmdTimeoutTicks = 182, DelayFactorTicks = 2, AnswerTimeout = 0, AutoAnswerRings = 0;
    void setDialTimeout(int seconds) override { DialTimeout = seconds; }
    void setConfigCommand(const QByteArray &command) override { ConfigCmd = command; }
};

// Every byte the server exchanges goes through one of these: the port, the modem's set-up and
// dial with its problems and failure values, the carrier watch, hang-up and answering.
class TdmComModem : public QObject {
    Q_OBJECT
public:
    explicit TdmComModem(QObject *owner = nullptr); // dmComModemCreate
    ~TdmComModem() override;                        // dmComModemDestroy

    TComPortDevice ComPort;
    TModemSettings Modem;

    bool RequestAbort = false;
    QSet<TModemStatus> ReportedStatuses;
    TModemStatus ModemProblem = msModemOK;
    bool HasModemProblem = false;
    QString ModemProblemText;
    TModemStatus ModemState = msModemOK;
    QByteArray PhoneNumber;
    int ComNumber = 1;
    int LineSpeed = 9600;
    QByteArray LastModemCommand;
    quint16 DialCount = 0;
    std::function<void()> OnCarrierLost, OnAbortCleared, OnModemStateChange;

    virtual QString UnitName() const { return QStringLiteral("dm_ComModem"); }
    void Connect(const QByteArray &phoneNumber, int comNumber, int baud);
    void Disconnect();
    void InitializeModem();
    void AutoAnswer(int rings);
    void SetRequestAbort(bool value);
    void SetReportedStatuses(const QSet<TModemStatus> &value);
    void SetModemState(TModemStatus value);
    void SetModemProblem(TModemStatus value);
    void ResetState();
    void RemoveModemStatusTrigger();
    static void LogFailure(TClientConnectStatus status, int value);
    static void SendConnectStatus(TClientConnectStatus status);
    static void LogFailureValue(int value);
    static int GetFailureValue();
    void AddMethodTag(Exception &e, const QString &methodName, const QString &prefix) const;
    // The problem table: text, connect status, failure value.
    static QString ProblemText(TModemStatus s);
    static TClientConnectStatus ProblemStatus(TModemStatus s);
    static int ProblemValue(TModemStatus s);
    [[noreturn]] static void RaiseProblem(TModemStatus s, const QString &text);
    bool modemOnline() const { return m_mode == Mode::Online; }

protected:
    // Data while no modem command runs (the link's bytes).
    virtual void DataAvailable() { ComPort.readAll(); }
    virtual void ComPortTriggerModemStatus(bool dcd);
    virtual void WinsockConnect() {}
    virtual void WinsockError(int code) { Q_UNUSED(code); }
    virtual void ComPortTriggerTimer(QTimer *timer);
    // CONNECT: the text transport takes it as a full connection at once.
    virtual void ModemConnectWord(const QByteArray &line);
    void ModemIsConnected();
    // Pumps the message queue until done() holds; throws once a stop gives up the task under way.
    static void pumpUntil(const std::function<bool()> &done);
    QTimer m_dialTimer;
    QTimer m_dialCountTimer;

private:
    enum class Mode { None, Command, Online };
    void portData();
    void modemLine(const QByteArray &line);
    void sendModemCommand(const QByteArray &command);
    void dialCountTick();
    void ModemError();
    void CommandTimedOut();
    Mode m_mode = Mode::None;
    QByteArray m_lineBuffer;
    bool m_commandDone = false;
    bool m_watchingCarrier = false;
    int m_dialRemaining = 0;
    QTimer m_commandTimer;
};
