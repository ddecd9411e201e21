#pragma once
#include "DialInSerialPort.h"
#include "DialInState.h"
#include <QByteArrayList>
#include <QObject>
#include <QTimer>
#include <functional>

class DialInCallSession;
class AlarmForwardingControl;
struct SiteManagerState;

// The dial-in modem's line: the modem path started and stopped from the Dial-in settings, the
// ring and connect of a call, the modem's initialisation dialogue, and the end of a call on
// either channel (which arms the alarm forwarding).
class DialInModemLine : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> InitializeTCPDialIn;
        std::function<void()> closeSocket;     // no socket call while a modem call lasts
        std::function<bool()> socketConnected;
        std::function<void(const QByteArray &)> socketSend;
        std::function<void()> unloadStatusBox;
        std::function<AlarmForwardingControl *()> forwarding; // the alarm forwarding's timer
    };

    DialInModemLine(DialInState &dialIn, SiteManagerState &state, DialInCallSession &session, Hooks hooks,
                    QObject *parent = nullptr);

    void InitializeModemDialIn();
    void OpenDialInPort();
    void CloseDialInPort();
    void HangupDialInPort();
    // The ring event of the port: the modem's ring-indicator line came on. The line is watched
    // while the port is open (a ring of a fraction of a second is seen).
    void ringEvent();

    DialInSerialPort comDialIn;

    // Scales every pause of the modem dialogue (tests run it faster); 1 is real time.
    static void setPauseScale(double scale);
    // How often the ring-indicator line is read while the port is open (ms).
    static constexpr int kRingWatchMillis = 100;

private:
    void received(const QByteArray &chunk);
    void watchRing();
    void newCall();
    // Complete result lines of what arrived, without CR and LF; text after the last CR waits.
    QByteArrayList takeLines(const QByteArray &chunk);
    bool ScanModemResultLines(const QByteArrayList &lines);
    static bool IsConnectResultCode(int code);
    static bool ParseModemResult(const QByteArray &line);
    void initialisationStep(const QByteArrayList &lines);
    void FlushModem();
    void command(const QByteArray &text); // SOH + text, as the session frames requests
    void pause(int ms);
    void armForwarding();

    DialInState &m_d;
    SiteManagerState &m_s;
    DialInCallSession &m_session;
    Hooks m_hooks;
    QByteArray m_partialLine;
    bool m_flushing = false;
    QTimer m_ringWatch;
    bool m_ringOn = false;
};
