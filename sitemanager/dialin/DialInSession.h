#pragma once
#include "DialInState.h"
#include <QByteArray>
#include <QString>
#include <functional>

struct SiteManagerState;

// One dial-in session with a calling console: its four header requests, the site lookup by
// them, then one request of the step table a tick, every reply checked and stored, and the
// hang-up. Clocked by DialInWatchdog, which the main window's one-second tick calls.
class DialInCallSession {
public:
    // What the session needs of the call's line and of the window.
    struct Hooks {
        std::function<void(const QByteArray &)> writeModem; // comDialIn.Output
        std::function<bool()> socketConnected;              // wskTCPComm is connected
        std::function<void(const QByteArray &)> socketSend;
        std::function<void()> socketClosed;                 // the Close handler of wskTCPComm
        std::function<void()> hangup;                       // HangupDialInPort
        std::function<void()> showStatusBox;                // frmRptDial for CurrentSite
    };

    DialInCallSession(DialInState &dialIn, SiteManagerState &state, Hooks hooks);

    // Bounds on a caller: the longest reply a console sends, with margin (bytes from its SOH);
    // the longest call; the longest wait for a complete intact reply; the longest a caller may
    // take to name a known site by its header lines (the header requests take at most 108 s:
    // four of them and five repeats, each given up after 11 silent seconds). Past any of them the
    // call is dropped.
    static constexpr qsizetype kMaxReplyBytes = 128 * 1024;
    static constexpr qint32 kMaxCallSeconds = 30 * 60;
    static constexpr qint32 kMaxSecondsWithoutReply = 180;
    static constexpr qint32 kMaxSecondsUnidentified = 120;

    // A call came up on a channel (0 modem, 1 socket): the per-call state starts afresh and the
    // first request goes out.
    void callUp(int linkType);
    // Examines the steps from the current one on and sends at most one request.
    void DialInSession();
    // Once a second: repeats or gives up unanswered requests, advances, hangs up a silent call.
    void DialInWatchdog();
    // Frames and sends one request; `request` is left holding the framed text.
    void SendRequest(QString &request);
    void AssembleDialInReply(const QByteArray &chunk);
    // The site whose four header lines equal those of CurrentSite, or 0.
    static qint32 SiteIDfromHeaders();

private:
    void identify();
    void completed(const QByteArray &reply);
    // Ends a call that broke a bound: hung up (the closing command on a socket), then a socket
    // call is closed so that the listener takes the next caller.
    void dropCall(const QString &why);

    QString m_dropReason;

    DialInState &m_d;
    SiteManagerState &m_s;
    Hooks m_hooks;
};
